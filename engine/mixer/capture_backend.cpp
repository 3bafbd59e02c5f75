/*
 * Mixes the playing voices into mono samples, driven by the simulated seconds given to advance()
 * and not by a clock. advance() turns elapsed time into a target sample count, and mixBlock()
 * fills the gap block by block, into memory or as 16-bit values into the file. streamTo() opens
 * that file with a placeholder header and finish() fills in the real sizes. Playback calls are
 * also passed to inner_ when there is one.
 */
#include "engine/mixer/capture_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/base/log.h"
#include "engine/platform/files.h"

namespace engine {

CaptureAudioBackend::CaptureAudioBackend(std::unique_ptr<AudioBackend> inner) : inner_(std::move(inner)) {}

void CaptureAudioBackend::clipRegistered(const Clip& clip) {
    // A copy: the voices playing the old clip keep their samples until they end.
    clips_[clip.name] = std::make_shared<const Clip>(clip);
    if (inner_) inner_->clipRegistered(clip);
}

int CaptureAudioBackend::play(const Clip& clip, float volume, bool loop) {
    // 0 means not played, as ids start at 1. An empty clip has no sample for mixBlock() to read,
    // and a rate of zero would not move it forward.
    if (static_cast<int>(voices_.size()) >= maxVoices || clip.samples.empty() || clip.sampleRate <= 0)
        return 0;
    // Clips are copied when first played rather than when registered: most are never heard.
    auto it = clips_.find(clip.name);
    if (it == clips_.end()) it = clips_.emplace(clip.name, std::make_shared<const Clip>(clip)).first;
    Voice v;
    v.clip = it->second;
    v.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    v.loop = loop;
    v.id = ++nextVoice_;
    // inner_ numbers its voices itself, so its id is kept for stop().
    if (inner_) v.innerVoice = inner_->play(clip, volume, loop);
    voices_.push_back(std::move(v));
    return nextVoice_;
}

void CaptureAudioBackend::stop(int voice) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.id != voice) return false;
        if (inner_ && v.innerVoice) inner_->stop(v.innerVoice);
        return true;
    });
}

void CaptureAudioBackend::setMasterVolume(float volume) {
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : master_;
    if (inner_) inner_->setMasterVolume(volume);
}

void CaptureAudioBackend::setPaused(bool paused) {
    paused_ = paused;
    if (inner_) inner_->setPaused(paused);
}

namespace {

// Lowest byte first: 44100 is 0xAC44 and comes out as 44 AC 00 00.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Gives 44 bytes whatever the count, so finish() can overwrite the placeholder in place. One
// second is 44100 samples: 88200 data bytes and a RIFF size of 88236. The limit in advance() keeps
// the sizes within 32 bits.
std::string wavHeader(std::uint64_t samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
    std::string out;
    out += "RIFF";
    putLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, 1, 2);  // mono
    putLittleEndian(out, CaptureAudioBackend::sampleRate, 4);
    putLittleEndian(out, CaptureAudioBackend::sampleRate * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    return out;
}

// Mixed a block at a time, so a long advance neither holds its samples nor writes byte by byte.
constexpr std::size_t blockSamples = 1 << 16;

}  // namespace

void CaptureAudioBackend::advance(double seconds) {
    // The negated test turns away NaN as well as zero and negative time.
    if (!(seconds > 0.0) || tooLong_) return;
    const double end = (elapsed_ + seconds) * sampleRate;
    if (!(end <= static_cast<double>(maxSamples))) {
        // Refused before a sample is mixed: the file must not wrap its sizes, nor the disk fill.
        tooLong_ = true;
        log().error("audio capture: longer than a WAV file can hold (" +
                    std::to_string(static_cast<long long>(maxSeconds)) + " seconds); the capture stops here");
        return;
    }
    elapsed_ += seconds;
    // Rounded from the total, not per call, so errors do not add up: four steps of 1/144 s give
    // 1225 samples, while rounding each 306.25 alone would give 1224.
    const auto target = static_cast<std::uint64_t>(std::llround(elapsed_ * sampleRate));
    while (mixed_ < target)
        mixBlock(static_cast<std::size_t>(std::min<std::uint64_t>(target - mixed_, blockSamples)));
}

void CaptureAudioBackend::mixBlock(std::size_t count) {
    block_.assign(count, 0.0f);
    if (!paused_) {  // paused: silence, and every voice holds its place
        for (auto& v : voices_) {
            const Clip& c = *v.clip;
            // A 22050 Hz clip steps by 0.5, so each of its samples is used twice; there is no
            // interpolation.
            const double step = static_cast<double>(c.sampleRate) / sampleRate;
            const double length = static_cast<double>(c.samples.size());
            for (std::size_t i = 0; i < count; ++i) {
                if (v.position >= length) {
                    if (!v.loop) break;
                    // Subtracting keeps the fraction past the end, so a loop stays in time; a
                    // reset to zero would drift.
                    v.position -= length;
                }
                block_[i] += c.samples[static_cast<std::size_t>(v.position)] * v.volume * master_;
                v.position += step;
            }
        }
        // Voices are summed unclamped, so loud ones together can pass 1; the limit also keeps the
        // 16-bit conversion below in range.
        for (float& s : block_) s = std::clamp(s, -1.0f, 1.0f);
        // Ended voices free their place under maxVoices; a looping one stays until stop().
        std::erase_if(voices_, [](const Voice& v) {
            return !v.loop && v.position >= static_cast<double>(v.clip->samples.size());
        });
    }
    mixed_ += count;
    if (!file_) {
        mix_.insert(mix_.end(), block_.begin(), block_.end());
        return;
    }
    std::string pcm;
    pcm.reserve(count * 2);
    for (float s : block_) {
        const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
        // The unsigned cast keeps the bit pattern: -1.0 becomes -32767, or 0x8001, written as 01
        // 80.
        putLittleEndian(pcm, static_cast<std::uint16_t>(v), 2);
    }
    try {
        file_->write(pcm);
    } catch (const FileError& e) {
        log().error(std::string("audio capture: ") + e.what());
        file_.reset();
        // Lets finish() fail without logging the error again.
        writeFailed_ = true;
    }
}

bool CaptureAudioBackend::streamTo(const std::filesystem::path& path) {
    try {
        auto file = std::make_unique<AtomicFileWriter>(path);
        // Reserves the header's place. A failure up to here leaves mix_ untouched.
        file->write(wavHeader(0));
        // What was mixed before the file opened belongs at its start.
        std::vector<float> earlier = std::move(mix_);
        mix_.clear();
        file_ = std::move(file);
        std::string pcm;
        for (float s : earlier)
            putLittleEndian(
                pcm, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))), 2);
        file_->write(pcm);
        return true;
    } catch (const FileError& e) {
        log().error(std::string("audio capture: ") + e.what());
        file_.reset();
        return false;
    }
}

bool CaptureAudioBackend::finish() {
    if (tooLong_) {
        file_.reset();  // the temporary file goes; nothing half-valid is put in place
        log().error("audio capture: not written, the run was longer than " +
                    std::to_string(static_cast<long long>(maxSeconds)) + " seconds");
        return false;
    }
    if (!file_) {
        if (writeFailed_) return false;
        log().error("audio capture: no file to finish");
        return false;
    }
    try {
        // The sizes must be in the file before commit() puts it in place.
        file_->writeAt(0, wavHeader(mixed_));
        file_->commit();
        file_.reset();
        return true;
    } catch (const FileError& e) {
        log().error(std::string("audio capture: ") + e.what());
        file_.reset();
        return false;
    }
}

}  // namespace engine
