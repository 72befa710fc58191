// The aim guide shows what a shot meets first. Over a thousand random shots on scattered layouts,
// the guide's first contact (what it meets and where the striker is then) equals that of the real
// shot, played by the physics world.
#include <gtest/gtest.h>

#include <random>

#include "striker/AimGuide.h"
#include "tests/physics/EachBackend.h"

using namespace engine;
using physics_test::PhysicsBoard;

namespace {

using physics_test::kY;

// The first thing the striker touched in the real shot, and where its centre was then.
struct FirstTouch {
    BodyId body = kNoBody;
    Vec3 at{};
    bool found = false;
};

// Plays the shot as the game does: a force for one step along the heading. The world runs on the
// game's step and, from a little before the touch the guide foresees, on a finer clock, so that
// the striker's place at the first touch is read to a small part of the tolerance. (A shot that
// touches something well before the guide says is caught on the game's step, and fails anyway.)
FirstTouch playShot(PhysicsBoard& b, float heading, float thrust, float foreseen) {
    constexpr float kStep = board::kPhysicsStep;
    constexpr float kFine = board::kPhysicsStep / 8;
    const Vec3 from = b.world->position(b.striker);
    bool fine = foreseen < 0.4f;
    // The same speed either way: speed = thrust x step / mass.
    b.shoot(b.striker, heading, fine ? thrust * (kStep / kFine) : thrust);
    std::vector<ContactEvent> events;
    FirstTouch t;
    for (int i = 0; i < 20000 && !t.found; ++i) {
        Vec3 before = b.world->position(b.striker);
        float speed = b.world->velocity(b.striker).magnitude();
        if (i > 0 && !fine && distance(before, from) + 2.5f * speed * kStep >= foreseen - 0.05f) fine = true;
        b.world->step(fine ? kFine : kStep);
        events.clear();
        b.world->drainEvents(events);
        for (const ContactEvent& e : events) {
            if (e.a != b.striker && e.b != b.striker) continue;
            BodyId other = e.a == b.striker ? e.b : e.a;
            bool pocket = e.kind == ContactKind::TriggerEnter && b.world->tag(other) == board::kPocketTag;
            if (e.kind != ContactKind::CollisionEnter && !pocket) continue;
            t = {other, before, true};
            break;
        }
        if (i > 10 && b.allStill()) break;
    }
    return t;
}

}  // namespace

PHYSICS_ON_EACH_BACKEND(AimGuideAgainstPhysics);

TEST_P(AimGuideAgainstPhysics, TheGuidesFirstContactIsTheShotsOverAThousandRandomShots) {
    std::mt19937 rng(20261223);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int men = 0, cushions = 0, pockets = 0, short_ = 0, grazes = 0;
    float worst = 0.0f;
    // One board for every shot: its striker and men are laid out afresh each time (taken out of
    // the world and put back, so nothing of the last shot's contacts remains).
    PhysicsBoard b = board();
    b.addStriker(0, board::kPlayer1BaselineZ);
    for (int i = 0; i < 19; ++i) b.addMan(-20.0f - i, 0);
    auto lay = [&](BodyId id, Vec3 at, bool inPlay) {
        b.world->setEnabled(id, false);
        b.world->setVelocity(id, {});
        b.world->setPosition(id, at);
        if (inPlay) b.world->setEnabled(id, true);
    };
    for (int shot = 0; shot < 1000; ++shot) {
        // The striker on its baseline, a scatter of men clear of it and of each other.
        float sx = board::kSliderMinX + unit(rng) * (board::kSliderMaxX - board::kSliderMinX);
        Vec3 s{sx, kY, board::kPlayer1BaselineZ};
        lay(b.striker, s, true);
        int count = 2 + int(unit(rng) * 17);
        std::vector<Vec3> placed;
        for (int tries = 0; int(placed.size()) < count && tries < 400; ++tries) {
            Vec3 p{(unit(rng) * 2 - 1) * 2.75f, kY, (unit(rng) * 2 - 1) * 2.75f};
            bool clear = distance(p, s) > board::kStrikerRadius + board::kManRadius + 0.02f;
            for (const Vec3& q : placed) clear = clear && distance(p, q) > 2 * board::kManRadius + 0.01f;
            if (!clear) continue;
            placed.push_back(p);
        }
        for (size_t i = 0; i < b.men.size(); ++i)
            lay(b.men[i], i < placed.size() ? placed[i] : Vec3{-20.0f - float(i), kY, 0}, i < placed.size());
        std::vector<ContactEvent> stale;
        b.world->drainEvents(stale);
        // Mostly up the board, sometimes anywhere at all.
        float heading = unit(rng) < 0.8f ? (unit(rng) * 2 - 1) * 85.0f : unit(rng) * 360.0f;
        float thrust = 3600.0f + unit(rng) * (18000.0f - 3600.0f);

        ShotPreview guide = previewShot(*b.world, s, board::kStrikerRadius, headingToDirection(heading));
        FirstTouch real = playShot(b, heading, thrust, guide.meets == ShotPreview::Meets::Nothing ? 1e9f : guide.distance);
        SCOPED_TRACE("shot " + std::to_string(shot) + " heading " + std::to_string(heading));
        ASSERT_NE(guide.meets, ShotPreview::Meets::Nothing);
        if (!real.found) {
            // A soft shot at something far: it stops on the guide's line, short of the touch.
            Vec3 stop = b.world->position(b.striker);
            EXPECT_LT(distance(stop, s), guide.distance);
            Vec3 along = s + headingToDirection(heading) * distance(stop, s);
            EXPECT_LE(distance(stop, along), 0.02f);
            ++short_;
            continue;
        }
        if (guide.body != real.body && b.world->tag(real.body) == board::kCoinTag) {
            // A graze: the line passes the man with a hair's breadth between them (far under the
            // tolerance), which the physics may count as a touch. The guide's own contact lies on.
            Vec3 dir = headingToDirection(heading);
            Vec3 rel = b.world->position(real.body) - s;
            float across = std::abs(rel.x * dir.z - rel.z * dir.x);
            float gap = across - (board::kStrikerRadius + board::kManRadius);
            EXPECT_LT(std::abs(gap), 0.005f) << "not a graze: the guide missed " << b.world->name(real.body);
            EXPECT_GT(guide.distance, distance(real.at, s));
            ++grazes;
            continue;
        }
        EXPECT_EQ(guide.body, real.body) << "the guide shows " << b.world->name(guide.body) << ", the shot met "
                                         << b.world->name(real.body);
        float off = distance(guide.ghost, real.at);
        EXPECT_LE(off, 0.02f);
        worst = std::max(worst, off);
        if (guide.meets == ShotPreview::Meets::Man) ++men;
        if (guide.meets == ShotPreview::Meets::Cushion) ++cushions;
        if (guide.meets == ShotPreview::Meets::Pocket) ++pockets;
        if (::testing::Test::HasFailure()) return;
    }
    // The shots met all three kinds of things.
    EXPECT_GT(men, 300);
    EXPECT_GT(cushions, 50);
    EXPECT_GT(pockets, 0);
    EXPECT_LT(short_, 150);
    EXPECT_LT(grazes, 10);
    RecordProperty("worst_offset", std::to_string(worst));
    std::printf("aim guide: %d men, %d cushions, %d pockets met first, %d shots stopped short, %d grazes; worst "
                "offset %.4f units\n",
                men, cushions, pockets, short_, grazes, double(worst));
}

TEST_P(AimGuideAgainstPhysics, AManGlidingHomeIsPassedAndTheStruckMansWayIsAwayFromTheGhost) {
    PhysicsBoard b = board();
    Vec3 s{0, kY, board::kPlayer1BaselineZ};
    b.addStriker(s.x, s.z);
    BodyId gliding = b.addMan(0, 0);  // a man on its way home is a trigger: the shot passes it
    b.world->setTrigger(gliding, true);
    BodyId far = b.addMan(0.1f, 1.5f);
    ShotPreview p = previewShot(*b.world, s, board::kStrikerRadius, {0, 0, 1});
    ASSERT_EQ(p.meets, ShotPreview::Meets::Man);
    EXPECT_EQ(p.body, far);
    // The struck man goes along the line from the ghost's centre through its own.
    Vec3 way = (b.world->position(far) - p.ghost).normalized();
    EXPECT_GT(p.onward.dot(way), 0.9999f);
    EXPECT_GT(p.onward.x, 0.0f);  // struck left of its centre, it goes to the right
    // Off a cushion the striker's way is the mirror of its path.
    const Vec3 diagonal = Vec3{1, 0, 1}.normalized();
    ShotPreview c = previewShot(*b.world, s, board::kStrikerRadius, diagonal);
    ASSERT_EQ(c.meets, ShotPreview::Meets::Cushion);
    EXPECT_NEAR(c.onward.x, -diagonal.x, 1e-4f);
    EXPECT_NEAR(c.onward.z, diagonal.z, 1e-4f);
}
