#include "ai/ChampionSearch.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <random>

#include "ai/ShotGeometry.h"
#include "ai/ShotSimulator.h"
#include "platform/Cpu.h"
#include "rules/Shot.h"

using engine::Vec3;
using Clock = std::chrono::steady_clock;

namespace ai {

namespace {

// What each candidate is worth beside the men it gains, in men.
constexpr float kQueenCover = 0.7f;
constexpr float kStrikerFoul = 0.6f;
constexpr float kOtherFoul = 0.3f;
constexpr float kKeptTurn = 0.35f;
constexpr float kOwnChances = 0.8f;
constexpr float kTheirChances = 0.8f;
constexpr float kMatch = 1000.0f;
constexpr float kBoard = 100.0f;
// A man should arrive at its hole's centre still moving, so that small errors of power do not
// leave it on the lip.
constexpr float kArrive = 0.7f;
// The hair by which near-equal shots are told apart.
constexpr float kTieNoise = 0.08f;

// The prior only orders the list and decides what is trimmed from it; the final choice rests on
// the played score.
struct Candidate {
    PlannedShot shot;
    float prior = 0;
};

int playerIndex(TURN t) { return t == TURN::PLAYER_1 ? 0 : 1; }

// The men this player may aim at: any man in freestyle, the own colour and the queen in
// black-and-white; never one whose pocketing alone is a certain foul while another will do.
std::vector<int> targetsFor(const rules::MatchState& match, TURN player, const BoardState& board) {
    // certainFoul is given no player, so this copy carries the one asked about in its turn.
    // score() needs that, since it also asks on behalf of the opponent.
    rules::MatchState as = match;
    as.turn = player;
    const int own = rules::colourOf(match, player);
    std::vector<int> all, clean;
    for (int i = 0; i < rules::kMen; ++i) {
        if (board.men[std::size_t(i)].body == ManBody::Gone) continue;
        if (!rules::inPlay(match.men[std::size_t(i)].place)) continue;
        int type = match.men[std::size_t(i)].type;
        if (!match.freestyle && type != own && type != rules::QUEEN) continue;
        all.push_back(i);
        if (!rules::certainFoul(as, i)) clean.push_back(i);
    }
    return clean.empty() ? all : clean;
}

// The match as the rules find it when the played shot ends: its men reported fallen one by one,
// as the board reports them, so that they no longer count as in play.
rules::MatchState afterShot(const rules::MatchState& before, const ShotResult& r) {
    rules::MatchState s = before;
    s.shot = {};
    for (int m : r.dropped) rules::manDropped(s, m);
    if (r.strikerPocketed) rules::strikerDropped(s);
    return s;
}

// The men credited to a player: both colours together in freestyle, otherwise only those of the
// player's own colour. score() uses the difference before and after a shot.
int ownCount(const rules::MatchState& s, TURN p) {
    const rules::Tally& t = rules::tallyOf(s, p);
    return s.freestyle ? t.blacks + t.whites : t.of(rules::colourOf(s, p));
}

class Planner {
public:
    Planner(const ChampionInput& in, bool plansNext)
        : in_(in), model_(*in.model), sim_(in.model), mech_(Mechanics::of(*in.model, in.board)), plansNext_(plansNext) {
        me_ = in.match.turn == TURN::PLAYER_1 ? TURN::PLAYER_1 : TURN::PLAYER_2;
        shooter_ = playerIndex(me_);
        discs_ = discsOf(in.board, model_.man.shape.radius);
    }

    std::vector<Candidate> candidates() const;
    // Plays one candidate and scores it; nullopt when the play was given up.
    // On the worker's own simulator.
    std::optional<std::pair<float, ShotResult>> evaluate(ShotSimulator& sim, const PlannedShot& s, const SimOptions& o) const;
    const Mechanics& mechanics() const { return mech_; }

private:
    Vec3 spot(float x) const { return sim_.strikerSpot(shooter_, x); }
    // Whether the striker can be set down at x without touching a disc, with a gap of 0.005 to
    // spare. Squared distances are compared, which saves the root.
    bool spotFree(float x) const {
        const float rs = model_.striker.shape.radius;
        Vec3 s = spot(x);
        for (const Disc& d : discs_) {
            float dx = d.c.x - s.x, dz = d.c.z - s.z;
            if (dx * dx + dz * dz < (rs + d.r + 0.005f) * (rs + d.r + 0.005f)) return false;
        }
        return true;
    }
    void cuts(int target, std::vector<Candidate>& out) const;
    void rebounds(int target, std::vector<Candidate>& out) const;
    void plain(int target, std::vector<Candidate>& out) const;
    void breaks(const std::vector<int>& targets, std::vector<Candidate>& out) const;
    float score(const ShotResult& r) const;

    const ChampionInput& in_;
    const BoardModel& model_;
    ShotSimulator sim_;
    Mechanics mech_;
    bool plansNext_ = true;
    TURN me_ = TURN::PLAYER_2;
    int shooter_ = 1;
    std::vector<Disc> discs_;
};

// A man still gliding home is aimed at where it will land, not at where it is now.
Vec3 manAt(const BoardState& b, int i) {
    const ManSnapshot& m = b.men[std::size_t(i)];
    return m.body == ManBody::Returning ? m.home : m.pos;
}

void Planner::cuts(int target, std::vector<Candidate>& out) const {
    const float rs = model_.striker.shape.radius, rm = model_.man.shape.radius;
    const Vec3 m = manAt(in_.board, target);
    for (const Vec3& hole : model_.pockets) {
        if (!clearPath(m, hole, rm, discs_, target)) continue;
        struct Option {
            float x, prior, thrust, heading;
        };
        std::vector<Option> options;
        for (float x = model_.sliderMin; x <= model_.sliderMax + 1e-4f; x += 0.05f) {
            float sx = std::min(x, model_.sliderMax);
            if (!spotFree(sx)) continue;
            Vec3 from = spot(sx);
            Cut c = cutFor(from, m, hole, rs, rm);
            if (c.cosCut < 0.25f) continue;
            if (!clearPath(from, c.ghost, rs, discs_, target)) continue;
            float thrust = thrustForCut(mech_, c, kArrive);
            if (thrust <= 0) continue;
            float prior = c.cosCut * c.cosCut * std::exp(-0.12f * (c.strikerWay + c.manWay));
            options.push_back({sx, prior, thrust, engine::directionToHeading(c.aim)});
        }
        std::sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.prior > b.prior; });
        // The best few spots, apart from each other.
        std::vector<float> taken;
        for (const Option& o : options) {
            bool near = false;
            for (float t : taken)
                if (std::abs(t - o.x) < 0.15f) near = true;
            if (near) continue;
            taken.push_back(o.x);
            for (float k : {1.0f, 1.15f, 1.3f, 1.7f}) {
                float thrust = std::min(o.thrust * k, mech_.maxThrust);
                out.push_back({{shooter_, o.x, o.heading, thrust}, o.prior * (k == 1.0f ? 1.0f : k < 1.2f ? 0.95f : k < 1.5f ? 0.9f : 0.6f)});
            }
            if (taken.size() >= 4) break;
        }
    }
}

// Off a cushion first: the striker's centre bounces on the line a radius off the cushion, keeping
// its way along it and losing some of its way across.
void Planner::rebounds(int target, std::vector<Candidate>& out) const {
    const float rs = model_.striker.shape.radius, rm = model_.man.shape.radius;
    const float h = model_.halfSize - rs;
    // The floor keeps the divisions by e below finite when the cushion gives almost no bounce.
    const float e = std::max(0.05f, mech_.strikerCushionBounce);
    const Vec3 m = manAt(in_.board, target);
    for (const Vec3& hole : model_.pockets) {
        if (!clearPath(m, hole, rm, discs_, target)) continue;
        // Walls 0 and 1 are the cushions at -h and +h in x, 2 and 3 those in z. Each yields its
        // best spot only, plus a firmer copy, so at most eight candidates per man and hole.
        for (int wall = 0; wall < 4; ++wall) {
            const bool alongX = wall < 2;  // a cushion at x = +-h; else at z = +-h
            const float line = (wall % 2 == 0 ? -1.0f : 1.0f) * h;
            Candidate best;
            for (float x = model_.sliderMin; x <= model_.sliderMax + 1e-4f; x += 0.1f) {
                float sx = std::min(x, model_.sliderMax);
                if (!spotFree(sx)) continue;
                Vec3 from = spot(sx);
                // Where the striker must be at contact, coming from the cushion.
                Cut c = cutFor(from, m, hole, rs, rm);
                const Vec3 g = c.ghost;
                // The distances across to the bounce line, before and after the bounce. Too small
                // a value would leave no real bounce and make the division by a blow up.
                float a = alongX ? std::abs(line - from.x) : std::abs(line - from.z);
                float b = alongX ? std::abs(line - g.x) : std::abs(line - g.z);
                if (a < 0.05f || b < 0.05f) continue;
                // Both on the board side of the line.
                if (alongX ? ((from.x - line) * (g.x - line) <= 0) : ((from.z - line) * (g.z - line) <= 0)) continue;
                float total = alongX ? g.z - from.z : g.x - from.x;
                // Splits the way along the cushion at the bounce. Across it the speed falls to e
                // times, so after the bounce each unit across takes 1/e times as much way along.
                // With a = 2, b = 1 and e = 0.5 the ratio b / (e * a) is 1, and the bounce lies
                // halfway along.
                float first = total / (1.0f + b / (e * a));
                Vec3 hit = alongX ? Vec3{line, from.y, from.z + first} : Vec3{from.x + first, from.y, line};
                // The straight line may meet the bounce line beyond the corner, where there is no
                // cushion to use.
                if (std::abs(hit.x) > h + 1e-3f || std::abs(hit.z) > h + 1e-3f) continue;
                Vec3 in{hit.x - from.x, 0, hit.z - from.z}, outWay{g.x - hit.x, 0, g.z - hit.z};
                float l1 = in.magnitude(), l2 = outWay.magnitude();
                if (l1 < 1e-3f || l2 < 1e-3f) continue;
                Vec3 d2 = outWay / l2, u = Vec3{hole.x - m.x, 0, hole.z - m.z}.normalized();
                float cosCut = d2.dot(u);
                if (cosCut < 0.3f) continue;
                // On the way to the cushion the target blocks like any other man; on the way back
                // it is left out, since the striker ends touching it.
                if (!clearPath(from, hit, rs, discs_, -1) || !clearPath(hit, g, rs, discs_, target)) continue;
                // The power, backwards: to the man, off the cushion, from the baseline.
                float vMan = mech_.launchSpeed(c.manWay, kArrive, mech_.manDecel);
                float vContact = vMan / mech_.manSpeedFrom(1.0f, cosCut);
                float v2 = mech_.launchSpeed(l2, vContact, mech_.strikerDecel);
                Vec3 d1 = in / l1;
                float across = alongX ? d1.x : d1.z, along = alongX ? d1.z : d1.x;
                // The root is the share of speed kept through the bounce, so dividing by it gives
                // the speed needed before. With across 0.6, along 0.8 and e = 0.5 it is about
                // 0.85, and leaving at 3 takes arriving at about 3.5.
                float v1 = v2 / std::sqrt(e * e * across * across + along * along);
                float v0 = mech_.launchSpeed(l1, v1, mech_.strikerDecel);
                float thrust = mech_.thrustFor(v0);
                // Dropped and not capped: with less power the striker or the man would fall short
                // of the plan.
                if (thrust > mech_.maxThrust) continue;
                float prior = 0.6f * cosCut * cosCut * std::exp(-0.12f * (l1 + l2 + c.manWay));
                if (prior > best.prior) best = {{shooter_, sx, engine::directionToHeading(d1), thrust}, prior};
            }
            if (best.prior > 0) {
                out.push_back(best);
                Candidate firmer = best;
                firmer.shot.thrust = std::min(best.shot.thrust * 1.3f, mech_.maxThrust);
                firmer.prior *= 0.85f;
                out.push_back(firmer);
            }
        }
    }
}

// Straight at a man from a few spots, soft and firm: breaks, and shots that only move the board.
void Planner::plain(int target, std::vector<Candidate>& out) const {
    const Vec3 m = manAt(in_.board, target);
    const float rs = model_.striker.shape.radius;
    int made = 0;
    // The spot in line with the man comes first, then one to either side, then the middle. The
    // first two that are free and have a clear way are used, with three powers each.
    for (float x : {m.x, m.x - 0.45f, m.x + 0.45f, 0.0f}) {
        float sx = std::clamp(x, model_.sliderMin, model_.sliderMax);
        if (!spotFree(sx)) continue;
        Vec3 from = spot(sx);
        Vec3 d = Vec3{m.x - from.x, 0, m.z - from.z}.normalized();
        Vec3 contact = m - d * (rs + model_.man.shape.radius);
        if (!clearPath(from, contact, rs, discs_, target)) continue;
        float heading = engine::directionToHeading(d);
        for (float thrust : {5000.0f, 11000.0f, 18000.0f})
            out.push_back({{shooter_, sx, heading, std::min(thrust, mech_.maxThrust)}, 0.02f - 0.001f * float(made)});
        if (++made >= 2) break;
    }
}

// Into the thick of the men: a fan of firm shots at their middle from spots all along the
// baseline, for a packed board (the opening) where few lines are open.
void Planner::breaks(const std::vector<int>& targets, std::vector<Candidate>& out) const {
    if (targets.empty()) return;
    Vec3 mid{};
    for (int t : targets) mid += manAt(in_.board, t);
    mid = mid / float(targets.size());
    int made = 0;
    for (int i = 0; i <= 14; ++i) {
        float x = model_.sliderMin + (model_.sliderMax - model_.sliderMin) * float(i) / 14.0f;
        if (!spotFree(x)) continue;
        Vec3 from = spot(x);
        float heading = engine::directionToHeading({mid.x - from.x, 0, mid.z - from.z});
        for (float turn : {0.0f, -1.5f, 1.5f, -3.0f, 3.0f, -5.0f, 5.0f})
            for (float thrust : {12000.0f, 15000.0f, 18000.0f})
                out.push_back({{shooter_, x, heading + turn, std::min(thrust, mech_.maxThrust)}, 0.01f - 1e-5f * float(made++)});
    }
}

std::vector<Candidate> Planner::candidates() const {
    std::vector<Candidate> out;
    std::vector<int> targets = targetsFor(in_.match, me_, in_.board);
    for (int t : targets) cuts(t, out);
    for (int t : targets) rebounds(t, out);
    for (int t : targets) plain(t, out);
    breaks(targets, out);
    // A stable sort keeps equal priors in listing order, so the same input is trimmed to the same
    // list.
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.prior > b.prior; });
    return out;
}

float Planner::score(const ShotResult& r) const {
    const rules::MatchState& before = in_.match;
    rules::ShotOutcome o = rules::resolveShot(afterShot(before, r));
    const TURN them = rules::opponentOf(me_);
    float gain = float(ownCount(o.state, me_) - ownCount(before, me_)) - float(ownCount(o.state, them) - ownCount(before, them));
    if (o.matchOver) return (o.state.winner == me_ ? kMatch : -kMatch) + gain;
    // A board of a longer game: won or lost, worth its points.
    if (o.boardOver) return (o.boardWinner == me_ ? 1.0f : -1.0f) * (kBoard + float(o.boardPoints));
    float v = gain;
    if (o.queenCovered) v += kQueenCover;
    if (o.foul == rules::Foul::Striker)
        v -= kStrikerFoul;
    else if (o.foul != rules::Foul::None)
        v -= kOtherFoul;
    if (!plansNext_) return o.sameTurn ? v + kKeptTurn : v;
    // The board the next striker finds.
    BoardState after = in_.board;
    for (int i = 0; i < rules::kMen; ++i) {
        ManSnapshot& m = after.men[std::size_t(i)];
        if (m.body == ManBody::Gone) continue;
        rules::Place p = o.state.men[std::size_t(i)].place;
        if (p == rules::Place::OnBoard) {
            m.body = ManBody::Solid;
            m.pos = r.onBoard[std::size_t(i)] ? r.pos[std::size_t(i)] : m.pos;
        } else if (p == rules::Place::Returning) {
            m.body = ManBody::Solid;
            m.pos = m.home;
        } else {
            m.body = ManBody::Gone;
        }
    }
    if (o.sameTurn) {
        Chances c = chancesFor(model_, after, shooter_, targetsFor(o.state, me_, after));
        v += kKeptTurn + kOwnChances * (c.best + 0.25f * c.second);
    } else {
        Chances c = chancesFor(model_, after, 1 - shooter_, targetsFor(o.state, them, after));
        v -= kTheirChances * (c.best + 0.25f * c.second);
    }
    return v;
}

std::optional<std::pair<float, ShotResult>> Planner::evaluate(ShotSimulator& sim, const PlannedShot& s,
                                                             const SimOptions& o) const {
    ShotResult r = sim.play(in_.board, s, o);
    if (!r.finished) return std::nullopt;
    return std::make_pair(score(r), std::move(r));
}

}  // namespace

ChampionSettings championSettingsFor(int cores) {
    ChampionSettings s;
    // The frame takes little of its core, so two cores think with two workers; past that one core
    // stays the frame's.
    s.workers = std::clamp(std::max(cores - 1, std::min(cores, 2)), 1, 4);
    return s;
}

// Shared by the owner and the search thread. The input, settings and times are set before the
// thread starts and only read afterwards; done and plan are guarded by the mutex, and abort is
// atomic so that it can be raised without it.
struct ChampionSearch::State {
    ChampionInput input;
    ChampionSettings settings;
    Clock::time_point started, deadline;
    std::atomic<bool> abort{false};
    std::mutex mutex;
    std::condition_variable doneCv;
    bool done = false;
    Plan plan;
};

// The simulators a search plays its shots on, one a worker, and the helper threads that play on
// all but the first (the calling thread plays on that one). Both are made once and kept from one
// search to the next: a search that starts in the middle of play builds no world and starts no
// thread. Helpers are started by the thread that first prepares the pool and share its priority.
class WorkerPool {
public:
    WorkerPool() = default;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : helpers_) t.join();
    }

    // `workers` simulators of this board, their worlds built; the rest of the pool stays idle.
    void prepare(const std::shared_ptr<const BoardModel>& model, int workers) {
        workers = std::max(1, workers);
        if (model != model_) {
            sims_.clear();
            model_ = model;
        }
        while (int(sims_.size()) < workers) sims_.push_back(std::make_unique<ShotSimulator>(model_));
        for (int w = 0; w < workers; ++w) sims_[std::size_t(w)]->prepare();
        while (int(helpers_.size()) < workers - 1) {
            const std::size_t index = helpers_.size() + 1;
            helpers_.emplace_back([this, index] { helperLoop(index); });
        }
        std::lock_guard<std::mutex> lock(mutex_);
        active_ = workers;
    }

    // Runs `work` on every active simulator at once and returns when all are done.
    void runOnAll(const std::function<void(ShotSimulator&)>& work) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &work;
            pending_ = active_ - 1;
            ++generation_;
        }
        wake_.notify_all();
        work(*sims_[0]);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return pending_ == 0; });
        job_ = nullptr;
    }

private:
    void helperLoop(std::size_t index) {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void(ShotSimulator&)>* job = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                if (int(index) >= active_) continue;
                job = job_;
            }
            (*job)(*sims_[index]);
            std::lock_guard<std::mutex> lock(mutex_);
            if (--pending_ == 0) done_.notify_all();
        }
    }

    std::shared_ptr<const BoardModel> model_;
    std::vector<std::unique_ptr<ShotSimulator>> sims_;
    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(ShotSimulator&)>* job_ = nullptr;
    std::uint64_t generation_ = 0;
    int pending_ = 0;
    int active_ = 1;
    bool stop_ = false;
};

namespace {

struct Scored {
    float score = -1e30f;
    bool played = false;
    ShotResult result;
};

// Plays the list on every simulator of the pool at once, each taking the next candidate.
void playAll(const Planner& planner, WorkerPool& pool, const std::vector<Candidate>& list, std::vector<Scored>& out,
             const SimOptions& o, const std::atomic<bool>& abort, Clock::time_point deadline) {
    out.assign(list.size(), Scored{});
    std::atomic<std::size_t> next{0};
    auto work = [&](ShotSimulator& sim) {
        for (;;) {
            if (abort.load(std::memory_order_relaxed) || Clock::now() >= deadline) return;
            std::size_t i = next.fetch_add(1);
            if (i >= list.size()) return;
            if (auto e = planner.evaluate(sim, list[i].shot, o)) {
                out[i].score = e->first;
                out[i].result = std::move(e->second);
                out[i].played = true;
            }
        }
    };
    pool.runOnAll(work);
}

// The shot as the hand plays it: drawn from the search's own seed, so a seed repeats its match.
PlannedShot played(const PlannedShot& planned, const PlannerHand& hand, std::uint64_t seed, const Mechanics& k) {
    PlannedShot s = planned;
    if (hand.aimDegrees <= 0 && hand.power <= 0) return s;
    std::mt19937_64 draw(seed ^ 0x9e3779b97f4a7c15ull);
    std::normal_distribution<float> unit(0.0f, 1.0f);
    const float aim = unit(draw), power = unit(draw);
    s.headingDeg += hand.aimDegrees * aim;
    s.thrust = std::clamp(s.thrust * (1.0f + hand.power * power), k.minThrust, k.maxThrust);
    return s;
}

Plan search(const ChampionInput& in, const ChampionSettings& s, WorkerPool& pool, const std::atomic<bool>& abort,
            Clock::time_point started, Clock::time_point deadline) {
    Plan plan;
    if (!in.model || !in.model->makeWorld) return plan;
    Planner planner(in, s.plansNext);
    std::vector<Candidate> list = planner.candidates();
    plan.candidates = int(list.size());
    const int workers = std::max(1, s.workers);
    if (list.size() > std::size_t(s.candidatesPerWorker * workers)) list.resize(std::size_t(s.candidatesPerWorker * workers));
    SimOptions o;
    o.stopAtStrikerFoul = true;
    o.abort = &abort;
    o.deadline = deadline;
    o.maxSeconds = 20.0f;
    pool.prepare(in.model, workers);
    std::vector<Scored> first;
    playAll(planner, pool, list, first, o, abort, deadline);

    // Variations of the best few: a hair of aim either way, a little more or less power.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < first.size(); ++i)
        if (first[i].played) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return first[a].score > first[b].score; });
    std::vector<Candidate> more;
    const std::size_t refines = std::size_t(s.refinesPerWorker * workers);
    const float turns[] = {-0.3f, 0.3f, -0.12f, 0.12f};
    const float powers[] = {0.85f, 1.15f};
    for (std::size_t k = 0; k < order.size() && more.size() < refines; ++k) {
        const PlannedShot base = list[order[k]].shot;
        for (float t : turns) more.push_back({{base.shooter, base.x, base.headingDeg + t, base.thrust}, 0});
        for (float p : powers)
            more.push_back({{base.shooter, base.x, base.headingDeg, std::min(base.thrust * p, planner.mechanics().maxThrust)}, 0});
    }
    if (more.size() > refines) more.resize(refines);
    std::vector<Scored> second;
    playAll(planner, pool, more, second, o, abort, deadline);

    const Scored* best = nullptr;
    const PlannedShot* bestShot = nullptr;
    float bestValue = 0;
    std::mt19937_64 draw(in.seed);
    std::uniform_real_distribution<float> hair(0.0f, kTieNoise);
    auto consider = [&](const std::vector<Scored>& sc, const std::vector<Candidate>& c) {
        for (std::size_t i = 0; i < sc.size(); ++i) {
            float noise = hair(draw);  // drawn for every candidate, played or not, so the draws stay in step
            if (!sc[i].played) continue;
            ++plan.simulated;
            float value = sc[i].score + noise;
            if (!best || value > bestValue) {
                best = &sc[i];
                bestShot = &c[i].shot;
                bestValue = value;
            }
        }
    };
    consider(first, list);
    consider(second, more);
    plan.cut = abort.load() || Clock::now() >= deadline;
    if (best) {
        plan.found = true;
        plan.planned = *bestShot;
        plan.shot = played(*bestShot, s.hand, in.seed, planner.mechanics());
        plan.score = best->score;
        plan.dropped = best->result.dropped;
        plan.strikerFoul = best->result.strikerPocketed;
    }
    plan.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return plan;
}

}  // namespace

Plan ChampionSearch::run(const ChampionInput& input, const ChampionSettings& settings) {
    std::atomic<bool> abort{false};
    Clock::time_point now = Clock::now();
    auto deadline = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.seconds));
    WorkerPool pool;
    return search(input, settings, pool, abort, now, deadline);
}

// One thread for the life of the search object: it sleeps until a search is handed to it.
struct ChampionSearch::Thinker {
    std::mutex mutex;
    std::condition_variable wake;
    std::shared_ptr<State> next;
    // A board to get ready for before the first search: its worlds and helpers.
    std::shared_ptr<const BoardModel> toPrepare;
    int prepareWorkers = 0;
    bool stop = false;
    WorkerPool pool;  // touched by the thinking thread alone
    std::thread thread;

    Thinker() : thread([this] { loop(); }) {}
    ~Thinker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }
    void hand(std::shared_ptr<State> st) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            next = std::move(st);
        }
        wake.notify_all();
    }
    void prepare(std::shared_ptr<const BoardModel> model, int workers) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            toPrepare = std::move(model);
            prepareWorkers = workers;
        }
        wake.notify_all();
    }
    void loop() {
        engine::lowerThisThreadsPriority();  // the workers it starts inherit it
        for (;;) {
            std::shared_ptr<State> st;
            std::shared_ptr<const BoardModel> ready;
            int workers = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return stop || next || toPrepare; });
                if (stop) return;
                st = std::move(next);
                next.reset();
                ready = std::move(toPrepare);
                toPrepare.reset();
                workers = prepareWorkers;
            }
            if (ready) pool.prepare(ready, workers);
            if (!st) continue;
            Plan p;
            if (!st->abort) p = search(st->input, st->settings, pool, st->abort, st->started, st->deadline);
            std::lock_guard<std::mutex> lock(st->mutex);
            st->plan = std::move(p);
            st->done = true;
            st->doneCv.notify_all();
        }
    }
};

ChampionSearch::ChampionSearch() : thinker_(std::make_unique<Thinker>()) {}

void ChampionSearch::start(ChampionInput input, ChampionSettings settings) {
    cancel();
    auto st = std::make_shared<State>();
    st->input = std::move(input);
    st->settings = settings;
    st->started = Clock::now();
    st->deadline = st->started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.seconds));
    state_ = st;
    thinker_->hand(std::move(st));
}

void ChampionSearch::prepare(std::shared_ptr<const BoardModel> model, const ChampionSettings& settings) {
    if (model && model->makeWorld) thinker_->prepare(std::move(model), std::max(1, settings.workers));
}

bool ChampionSearch::ready() const {
    if (!state_) return false;
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->done;
}

// Returns nothing when no search was started, or when it is unfinished and not yet due; in the
// latter case it goes on. Handing out the plan also ends the search, so a second call returns
// nothing.
std::optional<Plan> ChampionSearch::collect(bool due) {
    if (!state_) return std::nullopt;
    const Clock::time_point asked = Clock::now();
    {
        // The block releases the lock before cancel() drops the state that owns the mutex.
        std::unique_lock<std::mutex> lock(state_->mutex);
        if (!state_->done) {
            if (!due) return std::nullopt;
            // The game's clock says the time is up; the search stops by its own clock, so this
            // waits at most what is left of the thinking time (in play, nothing: both run alike).
            state_->doneCv.wait_until(lock, state_->deadline + std::chrono::milliseconds(50), [&] { return state_->done; });
            // After the 50 ms of grace the search is told to stop, and the second wait has no
            // limit, because the thread still has to store its plan.
            if (!state_->done) state_->abort = true;
            state_->doneCv.wait(lock, [&] { return state_->done; });
        }
    }
    // Copied out first, because cancel() lets go of the state.
    Plan p = state_->plan;
    p.waited = std::chrono::duration<double>(Clock::now() - asked).count();
    cancel();
    return p;
}

void ChampionSearch::cancel() {
    if (!state_) return;
    state_->abort = true;
    {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->doneCv.wait(lock, [&] { return state_->done; });
    }
    state_.reset();
}

ChampionSearch::~ChampionSearch() {
    cancel();
    thinker_.reset();
}

}  // namespace ai
