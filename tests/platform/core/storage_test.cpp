// Where objects and components live (made one after another, they lie one after another; odd
// sizes and alignments still work), and Euler turns handed back from the recent-answers table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace vt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A size no other component here has, so its blocks come from a class of its own.
struct Bulky : Behaviour {
    unsigned char payload[1000 - sizeof(Behaviour)] = {};
};
struct Huge : Behaviour {
    unsigned char payload[4096] = {};
};
struct alignas(64) Aligned : Behaviour {
    float lane[16] = {};
};

TEST(Storage, ComponentsMadeInTurnLieInOrderAtOneStride) {
    Engine engine;
    std::vector<std::uintptr_t> at;
    for (int i = 0; i < 200; ++i) at.push_back(reinterpret_cast<std::uintptr_t>(&engine.createObject("o").add<Bulky>()));
    // Most neighbours are one block apart (a new chunk may start anywhere).
    std::map<std::intptr_t, int> strides;
    for (std::size_t i = 1; i < at.size(); ++i) ++strides[std::intptr_t(at[i] - at[i - 1])];
    const auto common = std::max_element(strides.begin(), strides.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_GE(common->first, std::intptr_t(sizeof(Bulky)));
    EXPECT_LE(common->first, std::intptr_t(sizeof(Bulky) + 32));
    EXPECT_GE(common->second, 150);
}

TEST(Storage, LargeAndOverAlignedComponentsKeepTheirValuesAndAlignment) {
    Engine engine;
    std::vector<Huge*> huge;
    std::vector<Aligned*> aligned;
    for (int i = 0; i < 50; ++i) {
        SceneObject& o = engine.createObject("o");
        Huge& h = o.add<Huge>();
        std::memset(h.payload, i, sizeof h.payload);
        huge.push_back(&h);
        Aligned& a = o.add<Aligned>();
        a.lane[15] = float(i);
        aligned.push_back(&a);
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(huge[i]->payload[0], i);
        EXPECT_EQ(huge[i]->payload[4095], i);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned[i]) % 64, 0u);
        EXPECT_EQ(aligned[i]->lane[15], float(i));
    }
}

TEST(Storage, DestroyedObjectsMakeRoomForNewOnesAndHandlesStayEmpty) {
    Engine engine;
    std::vector<Ref<SceneObject>> first;
    for (int i = 0; i < 300; ++i) {
        SceneObject& o = engine.createObject("first");
        o.add<Bulky>();
        first.push_back(o.ref());
    }
    for (auto& r : first) engine.destroy(*r);
    engine.step(kFrame);
    for (int i = 0; i < 300; ++i) engine.createObject("second").add<Bulky>().payload[0] = 7;
    for (auto& r : first) EXPECT_FALSE(r);
    EXPECT_EQ(engine.objectCount(), 300u);
    for (auto& o : engine.objects())
        if (o) {
            EXPECT_EQ(o->get<Bulky>()->payload[0], 7);
        }
}

struct Ticker : Behaviour {
    static inline int ticks = 0;
    void onFrame() override { ++ticks; }
};

// One object destroyed a frame: the lists keep their holes for a while, but never more than a
// quarter of the list, and nothing destroyed is walked or listed.
TEST(Storage, ListsCloseUpTheirHolesOnceAQuarterAndWalkOnlyTheLiving) {
    Engine engine;
    std::vector<Ref<SceneObject>> made;
    for (int i = 0; i < 400; ++i) {
        SceneObject& o = engine.createObject("o" + std::to_string(i));
        o.add<Ticker>();
        made.push_back(o.ref());
    }
    engine.step(kFrame);
    std::size_t longest = 0;
    for (int frame = 0; frame < 300; ++frame) {
        engine.destroy(*made[std::size_t(frame * 7 % 400)]);
        Ticker::ticks = 0;
        engine.step(kFrame);
        const std::size_t live = engine.objectCount();
        longest = std::max(longest, engine.objects().size());
        EXPECT_LE(engine.objects().size() * 3, live * 4 + 3) << frame;
        EXPECT_EQ(std::size_t(Ticker::ticks), live) << frame;
        std::size_t listed = 0;
        int last = -1;
        for (const auto& o : engine.objects()) {
            if (!o) continue;
            ++listed;
            const int n = std::stoi(o->name().substr(1));
            EXPECT_LT(last, n) << "creation order";
            last = n;
        }
        EXPECT_EQ(listed, live);
    }
    EXPECT_GT(longest, engine.objectCount()) << "holes are kept for a while";
}

std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
bool sameBits(const Quat& a, const Quat& b) {
    return bitsOf(a.w) == bitsOf(b.w) && bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y) &&
           bitsOf(a.z) == bitsOf(b.z);
}

TEST(Storage, RepeatedEulerTurnsGiveTheFirstAnswerBitForBit) {
    // Many angles, so several share a place in the table and push each other out.
    std::vector<Vec3> angles;
    for (int i = 0; i < 300; ++i) angles.push_back({float(i) * 0.37f, i % 3 ? 0.0f : float(i) * -1.1f, float(i % 7)});
    angles.push_back({0, 0, 0});
    angles.push_back({-0.0f, 0, 0});
    angles.push_back({0, -0.0f, 0});
    std::vector<Quat> first;
    for (const Vec3& a : angles) first.push_back(eulerDegrees(a));
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < angles.size(); ++i) {
            // Each angle right after itself, and after all the others.
            EXPECT_TRUE(sameBits(eulerDegrees(angles[i]), first[i])) << i;
            EXPECT_TRUE(sameBits(eulerDegrees(angles[i]), first[i])) << i;
        }
    // And each is the turn of its own angles (yaw, then pitch, then roll).
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const Vec3 r = glm::radians(angles[i]);
        const Quat expected =
            glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
        EXPECT_NEAR(std::abs(glm::dot(eulerDegrees(angles[i]), expected)), 1.0f, 1e-5f) << i;
    }
    EXPECT_TRUE(sameBits(eulerDegrees({0, 0, 0}), Quat(1, 0, 0, 0)));
}

}  // namespace
}  // namespace vt
