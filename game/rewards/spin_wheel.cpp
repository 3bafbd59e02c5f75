/*
 * Takes a turn of the wheel from its price to its prize. Spin() and OnGoldSpin() use up the free
 * turn or the gold, pick a sector and record the prize with beginTurn(); SpinTheWheel() then
 * animates, showNextPrize() offers the prize once the wheel rests, and OnCollect() credits it. The
 * list owed_ ties these together and is mirrored as text in the settings, so settleOwedTurns() can
 * pay what an earlier run left behind. The animation only shows a result that is already fixed, so
 * cutting it short loses no prize.
 */
#include "game/rewards/spin_wheel.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/data/credit.h"
#include "game/data/profile_keys.h"
#include "game/presentation/menu_widgets.h"
#include "game/rewards/time_stamp.h"

namespace ridgeline {

namespace {

// Parses the codes that writeOwed() stores: "3 5" gives {3, 5}, and an empty text gives an empty
// list. Reading stops at the first piece that is not a number, so "3 x 5" gives {3}.
std::vector<int> readOwedCodes(const std::string& text) {
    std::vector<int> codes;
    std::istringstream in(text);
    int code = 0;
    while (in >> code) codes.push_back(code);
    // Running out of text sets eof; a read that fails earlier has stopped at something unreadable.
    if (!in.eof())
        engine::log().warning("spin wheel: \"" + std::string(keys::PendingSpin) + "\" holds '" + text +
                              "'; only the turns before the unreadable part are paid");
    return codes;
}

}  // namespace

// Works on the settings alone, so it can run before any wheel has started. Because the key is
// deleted, a second call returns 0 and pays nothing twice. The count includes codes payout() does
// not know, which credit nothing.
int SpinWheel::settleOwedTurns(engine::Settings& s) {
    if (!s.hasKey(keys::PendingSpin)) return 0;
    const std::vector<int> codes = readOwedCodes(s.getString(keys::PendingSpin));
    for (int code : codes)
        if (const Payout p = payout(code); p.key) credit(s, p.key, p.amount);
    // Paid and cleared in the same frame, so they reach the file in one transaction.
    s.deleteKey(keys::PendingSpin);
    if (!codes.empty())
        engine::log().info("spin wheel: paid " + std::to_string(codes.size()) + " unfinished turn(s)");
    return static_cast<int>(codes.size());
}

// Must follow every change to owed_, since the text is rebuilt whole from the list: turns with
// codes 3 and 5 become "3 5". Ids are left out because they only tell turns apart within one run.
// An empty list removes the key.
void SpinWheel::writeOwed() {
    engine::Settings& s = settings();
    if (owed_.empty()) {
        s.deleteKey(keys::PendingSpin);
        return;
    }
    std::string text;
    for (const Turn& turn : owed_) {
        if (!text.empty()) text += ' ';
        text += std::to_string(turn.code);
    }
    s.setString(keys::PendingSpin, text);
}

void SpinWheel::start() {
    if (engine::Object* c = scene().findObjectWithTag("MainCamera")) cam = c;
    refreshBalances();
    spinning = false;
    const int sectors = static_cast<int>(prize.size());
    // Whole degrees: eight sectors give 45. The check keeps an empty prize list from dividing by
    // zero.
    anglePerItem = sectors > 0 ? static_cast<float>(360 / sectors) : 0.0f;
    // Seeded from the date: a script that sets the wall clock sees the same turns every run.
    rng_.seed(static_cast<std::uint32_t>(engine().wallClock().now().time_since_epoch().count() / 1000));
    engine::Settings& s = settings();
    // The -1 marks the first free turn as granted, so later starts leave the spin flag as they
    // find it.
    if (s.getInt(keys::roze) != -1) {
        s.setInt(keys::spin, 1);
        s.setInt(keys::roze, -1);
    }
    // Nothing of ours is owed yet: anything recorded is a turn an earlier run never paid.
    if (owed_.empty()) settleOwedTurns(s);
}

// Credits from owed_ and then writes the emptied list, which deletes the key; the next start()
// therefore finds nothing to pay a second time.
void SpinWheel::disabled() {
    engine::Settings& s = settings();
    for (const Turn& turn : owed_)
        if (const Payout p = payout(turn.code); p.key) credit(s, p.key, p.amount);
    owed_.clear();
    writeOwed();
    // The wheel jumps to where the interrupted turn would have ended, and the next turn measures
    // its start angle from there.
    if (spinning) setWheelAngle(restAngle_);
    // A new number makes an animation that is still suspended stop without offering a prize.
    ++animation_;
    spinning = false;
    goldSpin = 0;
    lockoutEnds_ = 0.0;
    shownTurn_ = 0;
    engine::setActive(particles, false);
    engine::setActive(rewardPanel, false);
    hidePictures();
}

// The lock-out ends by comparing times, so calling this early or repeatedly does no harm, and it
// does not depend on a routine surviving.
void SpinWheel::refreshLockout() {
    if (goldSpin != 0 && clock().time() >= lockoutEnds_) goldSpin = 0;
}

void SpinWheel::refreshBalances() {
    const engine::Settings& s = settings();
    presentation::setText(cashCount, std::to_string(s.getInt(keys::cash)));
    presentation::setText(goldCount, std::to_string(s.getInt(keys::gold)));
    presentation::setText(energyCount, std::to_string(s.getInt(keys::energy)));
}

void SpinWheel::update() {
    refreshLockout();
    refreshBalances();
    engine::Settings& s = settings();
    if (s.getInt(keys::spin) != 0) {
        presentation::setText(time, rewards::hoursText(0));
        return;
    }
    const std::string stamp = s.getString(keys::spinTime);
    rewards::StampAge age = stampReader_.read(engine(), stamp);
    using State = rewards::StampAge::State;
    if (age.state == State::Unreadable) {
        // Another culture's stamp, or a hand edit: the wait counts as over.
        if (!warnedUnreadable_)
            engine::log().warning("spin wheel: cannot read \"spinTime\" '" + stamp + "' in culture " +
                                  engine().culture().name() + "; the free turn is available");
        warnedUnreadable_ = true;
        s.setInt(keys::spin, 1);
        presentation::setText(time, rewards::hoursText(0));
        return;
    }
    if (age.state == State::Future) {
        // The device clock went back: the wait starts again from now, never longer.
        s.setString(keys::spinTime, rewards::stampNow(engine()));
        age.elapsed = 0;
    }
    // The free turn returns at exactly 43200 seconds. After a future stamp, elapsed is 0, so the
    // countdown below shows the full wait.
    if (age.elapsed >= freeTurnWait) {
        s.setInt(keys::spin, 1);
        presentation::setText(time, rewards::hoursText(0));
        return;
    }
    presentation::setText(time, rewards::hoursText(rewards::secondsShown(freeTurnWait, age.elapsed)));
}

void SpinWheel::play(const std::string& clip) {
    if (engine::Object* o = cam.get())
        if (auto* source = o->getComponent<engine::AudioSource>()) source->playOneShot(clip);
}

void SpinWheel::hidePictures() {
    for (const engine::ObjectRef* p : {&energy, &gold, &cash, &gernade}) engine::setActive(*p, false);
}

// Needs at least one sector, which both callers check first: an empty list would give the
// distribution an upper bound of -1, below its lower one. The first range holds a single value, so
// randomTime is 1.
void SpinWheel::chooseTurn() {
    randomTime = std::uniform_int_distribution<int>(1, 1)(rng_);
    const int sectors = static_cast<int>(prize.size());
    itemNumber = std::uniform_int_distribution<int>(0, sectors - 1)(rng_);
}

void SpinWheel::Spin() {
    play(clickSound);
    hidePictures();
    engine::Settings& s = settings();
    // A free turn needs the flag at exactly 1 and a wheel at rest, so it never overlaps a turn
    // under way.
    if (s.getInt(keys::spin) != 1 || spinning || prize.empty()) return;
    chooseTurn();
    s.setString(keys::spinTime, rewards::stampNow(engine()));
    s.setInt(keys::spin, 0);
    // Item 2 at 45 degrees a sector gives 90 + 360 = 450: a target one full circle beyond that
    // sector's angle. With randomTime at 1 the animation lasts two seconds.
    const float maxAngle =
        anglePerItem * static_cast<float>(itemNumber) + 360.0f * static_cast<float>(randomTime);
    beginTurn(maxAngle);
    startRoutine(SpinTheWheel(2.0f * static_cast<float>(randomTime), maxAngle));
}

// Unlike Spin(), this does not check spinning: a turn can be bought while a free one animates, and
// the new animation takes the wheel over. Only the lock-out holds back the next purchase.
void SpinWheel::OnGoldSpin() {
    refreshLockout();
    if (goldSpin != 0) return;
    play(clickSound);
    engine::Settings& s = settings();
    if (s.getInt(keys::gold) < spinPrice) {
        engine::setActive(goldPanel, true);
        return;
    }
    if (prize.empty()) return;
    goldSpin = 1;
    lockoutEnds_ = clock().time() + boughtTurnLockout;
    // Taken after every check that can refuse the turn, so a refusal costs nothing; a balance of
    // exactly 10 is enough.
    s.setInt(keys::gold, s.getInt(keys::gold) - spinPrice);
    hidePictures();
    chooseTurn();
    const float maxAngle =
        anglePerItem * static_cast<float>(itemNumber) + 360.0f * static_cast<float>(randomTime);
    beginTurn(maxAngle);
    startRoutine(SpinTheWheel(2.0f * static_cast<float>(randomTime), maxAngle));
    startRoutine(spinnerWaiter());
}

// The debit (or the free turn's stamp) and the record of the prize owed are written in the
// same frame, so the frame's transaction commits both or neither.
void SpinWheel::beginTurn(float maxAngle) {
    // Ids start at 1, leaving 0 to mean that no turn is shown. The code is copied now because a
    // later turn overwrites itemNumber.
    owed_.push_back({++lastTurnId_, currentCode()});
    writeOwed();
    restAngle_ = maxAngle;
    // Nothing is won while the wheel turns; an earlier turn's prize is offered again once it rests.
    shownTurn_ = 0;
    engine::setActive(rewardPanel, false);
}

engine::Routine SpinWheel::spinnerWaiter() {
    co_await engine::WaitSeconds{boughtTurnLockout};
    // Only the newest bought turn's lock-out counts; an older waiter must not cut it short.
    refreshLockout();
}

float SpinWheel::wheelAngle() const {
    const engine::Quat& q = object().local().rotation;
    // For a rotation about z alone, z and w are the sine and cosine of half the angle, so doubling
    // atan2 recovers it. The result can be negative: -270 becomes 90 below. Whole circles are
    // lost, so a wheel set to 450 also reads 90.
    float degrees = glm::degrees(2.0f * std::atan2(q.z, q.w));
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees;
}

void SpinWheel::setWheelAngle(float degrees) {
    object().local().rotation = engine::eulerDegrees(0.0f, 0.0f, degrees);
}

engine::Routine SpinWheel::SpinTheWheel(float time, float maxAngle) {
    // Each animation keeps its own number; once a newer one raises animation_, the older stops at
    // its next frame and leaves spinning to its successor.
    const int mine = ++animation_;
    spinning = true;
    float timer = 0.0f;
    const float startAngle = wheelAngle();
    // The start is below 360 and the target at least 360, so the wheel always turns forward: from
    // 90 to 405 is 315 degrees.
    const float turn = maxAngle - startAngle;
    // Points into animationCurves across frames, so that list must not change during a turn. With
    // no curves the motion is linear.
    const EasingCurve* curve = nullptr;
    if (!animationCurves.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, animationCurves.size() - 1);
        curve = &animationCurves[pick(rng_)];
    }
    while (timer < time) {
        // A bought turn taken while this one animates turns the wheel from here on; this
        // turn's prize stays owed and is offered once the wheel rests.
        if (animation_ != mine) co_return;
        const float t = timer / time;
        setWheelAngle(startAngle + turn * (curve ? curve->evaluate(t) : t));
        timer += clock().deltaTime();
        co_await engine::NextFrame{};
    }
    if (animation_ != mine) co_return;
    // The loop ends before drawing t = 1, so this puts the wheel exactly on its target.
    setWheelAngle(startAngle + turn);
    spinning = false;
    showNextPrize();
}

// Offers the newest unpaid turn first: its sector is the one under the pointer.
void SpinWheel::showNextPrize() {
    hidePictures();
    if (owed_.empty()) {
        shownTurn_ = 0;
        return;
    }
    const Turn& turn = owed_.back();
    shownTurn_ = turn.id;
    engine::setActive(rewardPanel, true);
    engine::setActive(prizeFor(turn.code).picture, true);
}

// Returns 0 when itemNumber is outside the list, a code that payout() gives no key.
int SpinWheel::currentCode() const {
    if (itemNumber < 0 || itemNumber >= static_cast<int>(prize.size())) return 0;
    return prize[static_cast<std::size_t>(itemNumber)];
}

SpinWheel::Payout SpinWheel::payout(int code) {
    switch (code) {
        case 1:
        case 6:
            return {keys::energy, 5};
        case 2:
        case 4:
            return {keys::gold, 5};
        case 3:
        case 7:
            return {keys::cash, 200};
        case 5:
        case 8:
            return {keys::gernade, 1};
        default:
            return {};
    }
}

// The case groups must match those in payout(), or the picture shown would differ from what is
// credited.
SpinWheel::Prize SpinWheel::prizeFor(int code) const {
    const Payout p = payout(code);
    switch (code) {
        case 1:
        case 6:
            return {energy, p.key, p.amount};
        case 2:
        case 4:
            return {gold, p.key, p.amount};
        case 3:
        case 7:
            return {cash, p.key, p.amount};
        case 5:
        case 8:
            return {gernade, p.key, p.amount};
        default:
            return {};
    }
}

void SpinWheel::OnCollect() {
    play(bonusSound);
    // One press pays the one turn on offer: none while the wheel turns, and none in the
    // second the panel stays up after collecting.
    if (spinning || shownTurn_ == 0) return;
    // Looked up by id, since the position in owed_ depends on which other turns were added or
    // paid.
    auto turn = std::find_if(owed_.begin(), owed_.end(), [&](const Turn& t) { return t.id == shownTurn_; });
    shownTurn_ = 0;
    if (turn == owed_.end()) return;
    // Copied out first, because erasing the turn invalidates the iterator.
    const Payout p = payout(turn->code);
    owed_.erase(turn);
    if (p.key) credit(settings(), p.key, p.amount);
    writeOwed();
    engine::setActive(particles, true);
    startRoutine(waitParticles());
}

// Keeps the confetti up for a second, then moves on to the next owed turn or closes the panel.
engine::Routine SpinWheel::waitParticles() {
    co_await engine::WaitSeconds{1.0f};
    engine::setActive(particles, false);
    if (spinning) co_return;  // the turn under way offers its prize when it rests
    if (owed_.empty())
        engine::setActive(rewardPanel, false);
    else
        showNextPrize();
}

void SpinWheel::OnEnergy() {
    play(clickSound);
    engine::setActive(energyPanel, true);
}
void SpinWheel::OnGold() {
    play(clickSound);
    engine::setActive(goldPanel, true);
}
void SpinWheel::OnCash() {
    play(clickSound);
    engine::setActive(cashPanel, true);
}

void SpinWheel::describe(engine::Describer& d) {
    d.field(ENGINE_NAMED(spinning))
        .field(ENGINE_NAMED(anglePerItem))
        .field(ENGINE_NAMED(randomTime))
        .field(ENGINE_NAMED(itemNumber))
        .field(ENGINE_NAMED(goldSpin))
        .field("angle", wheelAngle())
        .field("owedTurns", owedTurns())
        .field(ENGINE_NAMED(cam))
        .field(ENGINE_NAMED(energy))
        .field(ENGINE_NAMED(gold))
        .field(ENGINE_NAMED(cash))
        .field(ENGINE_NAMED(gernade))
        .field(ENGINE_NAMED(rewardPanel))
        .field(ENGINE_NAMED(goldPanel))
        .field(ENGINE_NAMED(cashPanel))
        .field(ENGINE_NAMED(energyPanel))
        .field(ENGINE_NAMED(cashCount))
        .field(ENGINE_NAMED(goldCount))
        .field(ENGINE_NAMED(energyCount))
        .field(ENGINE_NAMED(time))
        .field(ENGINE_NAMED(particles));
}

}  // namespace ridgeline
