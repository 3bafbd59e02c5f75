#pragma once
// Bullet's pair cache forgets a leaving body by scanning every pair in the world, twice; a
// blast that copies in hundreds of pieces and then hides most of a ragdoll removes hundreds
// of bodies in one frame, and the scans cost more than the rest of that frame together.
// This cache also remembers each proxy's partners, so a leaving body costs only its own
// pairs. Never included outside engine/physics.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine::physics {

class PartnerPairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (getNumOverlappingPairs() > before) {
            partners_[a].push_back(b);
            partners_[b].push_back(a);
        }
        return pair;
    }

    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                btDispatcher* dispatcher) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
        if (getNumOverlappingPairs() < before) {
            forget(a, b);
            forget(b, a);
        }
        return info;
    }

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        auto it = partners_.find(proxy);
        if (it == partners_.end()) return;
        for (btBroadphaseProxy* other : it->second)
            if (btBroadphasePair* pair = findPair(proxy, other)) cleanOverlappingPair(*pair, dispatcher);
    }

    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        auto it = partners_.find(proxy);
        if (it == partners_.end()) return;
        const std::vector<btBroadphaseProxy*> others = it->second;  // removal edits the list
        for (btBroadphaseProxy* other : others) removeOverlappingPair(proxy, other, dispatcher);
        partners_.erase(proxy);
    }

    // Everything whose bounds overlap the proxy's (nothing for an unknown proxy).
    const std::vector<btBroadphaseProxy*>& partnersOf(btBroadphaseProxy* proxy) const {
        static const std::vector<btBroadphaseProxy*> none;
        auto it = partners_.find(proxy);
        return it == partners_.end() ? none : it->second;
    }

private:
    void forget(btBroadphaseProxy* from, btBroadphaseProxy* partner) {
        auto it = partners_.find(from);
        if (it == partners_.end()) return;
        auto& list = it->second;
        if (auto p = std::find(list.begin(), list.end(), partner); p != list.end()) {
            *p = list.back();
            list.pop_back();
        }
        if (list.empty()) partners_.erase(it);
    }

    std::unordered_map<btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
};

}  // namespace engine::physics
