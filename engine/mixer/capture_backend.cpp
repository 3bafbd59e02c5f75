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

void CaptureAudioBackend::advance(double seconds) {
    if (!(seconds > 0.0)) return;
    elapsed_ += seconds;
    const auto target = static_cast<std::size_t>(std::llround(elapsed_ * sampleRate));
    if (target <= mix_.size()) return;
    const std::size_t begin = mix_.size();
    mix_.resize(target, 0.0f);
    if (paused_) return;  // silence, and every voice holds its place
    for (auto& v : voices_) {
        const Clip& c = *v.clip;
        const double step = static_cast<double>(c.sampleRate) / sampleRate;
        const double length = static_cast<double>(c.samples.size());
        for (std::size_t i = begin; i < target; ++i) {
            if (v.position >= length) {
                if (!v.loop) break;
                v.position -= length;
            }
            mix_[i] += c.samples[static_cast<std::size_t>(v.position)] * v.volume * master_;
            v.position += step;
        }
    }
    for (std::size_t i = begin; i < target; ++i) mix_[i] = std::clamp(mix_[i], -1.0f, 1.0f);
    std::erase_if(voices_, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->samples.size());
    });
}

bool CaptureAudioBackend::writeWav(const std::filesystem::path& path) const {
    auto put = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    const auto dataBytes = static_cast<std::uint32_t>(mix_.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, sampleRate, 4);
    put(out, sampleRate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, dataBytes, 4);
    for (float s : mix_) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put(out, static_cast<std::uint16_t>(v), 2);
    }
    try {
        writeFileAtomically(path, out);
        return true;
    } catch (const FileError& e) {
        log().error(std::string("audio capture: ") + e.what());
        return false;
    }
}

}  // namespace engine
