#include "tuning/MotorFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <tuple>

#include "acquisition/StepResponse.h"

namespace {

// A run the fit uses, with what the fit derives from it.
struct TUsableRun {
    const TFitRun* Run;
    size_t Length;
    TStepPlace Place;
    double Step;                // final reference - initial level
    std::vector<double> Drive;  // steps from the centre, as the rover applied them
    bool SaturatedThroughout;   // at a limit on every sample of the response
    size_t SaturatedFor = 0;    // samples at a limit from the step on, without a break
};

double Mean(std::span<const double> samples) {
    return std::accumulate(samples.begin(), samples.end(), 0.0) / double(samples.size());
}

std::optional<TUsableRun> Usable(const TRoverProfile& profile, const TFitRun& run) {
    const size_t n = std::min(run.Reference.size(), run.Position.size());
    const std::span<const double> reference(run.Reference.data(), n);
    const std::optional<TStepPlace> place = FindReferenceStep(reference);
    if (!place) {
        return std::nullopt;
    }
    const double step = Mean(reference.subspan(place->Start, place->End - place->Start)) -
                        Mean(reference.first(place->Start));
    if (std::abs(step) < MinimumStep) {
        return std::nullopt;
    }
    TUsableRun usable{&run, n, *place, step, {}, true};
    TPositionLoop loop(profile, run.Coefficients);
    loop.Settle(int32_t(std::lround(reference[0])), int32_t(std::lround(run.Position[0])));
    for (size_t i = 0; i < n; ++i) {
        const int width =
            loop.Drive(int32_t(std::lround(reference[i])), int32_t(std::lround(run.Position[i])));
        usable.Drive.push_back(width - profile.DriveCentre);
        if (i >= place->Start && i < place->End) {
            if (!loop.Saturated()) {
                usable.SaturatedThroughout = false;
            } else if (usable.SaturatedThroughout) {
                ++usable.SaturatedFor;
            }
        }
    }
    return usable;
}

// Solves the system m x = b (b the last column of m); false when it is singular.
template <size_t N>
bool Solve(std::array<std::array<double, N + 1>, N> m, std::array<double, N>& x) {
    for (size_t c = 0; c < N; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < N; ++r) {
            if (std::abs(m[r][c]) > std::abs(m[pivot][c])) {
                pivot = r;
            }
        }
        if (std::abs(m[pivot][c]) < 1e-12) {
            return false;
        }
        std::swap(m[c], m[pivot]);
        for (size_t r = 0; r < N; ++r) {
            if (r != c) {
                const double f = m[r][c] / m[c][c];
                for (size_t k = c; k <= N; ++k) {
                    m[r][k] -= f * m[c][k];
                }
            }
        }
    }
    for (size_t c = 0; c < N; ++c) {
        x[c] = m[c][N] / m[c][c];
    }
    return true;
}

// The first estimate, by linear least squares over the samples in motion. The speed measured
// over a sample (v, counts per second) of a first-order motor under a drive held over each
// sample obeys
//   v[n] = a v[n-1] + b0 d[n-lag] + b1 d[n-lag-1] + c sign(v[n-1])
// with a = exp(-T / tau), b0 + b1 = (1 - a) gain and c = -(b0 + b1) friction. Nothing when the
// samples make no sense of it.
std::optional<TMotorModel> SpeedRegression(std::span<const TUsableRun> runs, double period, int lag,
                                           double& residual) {
    constexpr size_t Unknowns = 4;
    using TRow = std::array<double, Unknowns + 1>;  // the regressors, then v[n]
    std::vector<TRow> rows;
    for (const TUsableRun& u : runs) {
        const std::vector<double>& p = u.Run->Position;
        for (size_t n = size_t(lag + 1); n + 1 < u.Length; ++n) {
            const double before = (p[n] - p[n - 1]) / period;
            if (std::abs(before) * period < 2) {
                continue;  // at rest or creeping: friction, not the model's dynamics
            }
            rows.push_back({before, u.Drive[n - size_t(lag)], u.Drive[n - size_t(lag) - 1],
                            before > 0 ? 1.0 : -1.0, (p[n + 1] - p[n]) / period});
        }
    }
    if (rows.size() < 10) {
        return std::nullopt;
    }
    std::array<TRow, Unknowns> normal{};
    for (const TRow& row : rows) {
        for (size_t r = 0; r < Unknowns; ++r) {
            for (size_t c = 0; c <= Unknowns; ++c) {
                normal[r][c] += row[r] * row[c];
            }
        }
    }
    std::array<double, Unknowns> x{};
    if (!Solve<Unknowns>(normal, x) || !(x[0] > 0.01 && x[0] < 0.9999) || !(x[1] + x[2] > 0)) {
        return std::nullopt;
    }
    residual = 0;
    for (const TRow& row : rows) {
        double fitted = 0;
        for (size_t k = 0; k < Unknowns; ++k) {
            fitted += x[k] * row[k];
        }
        residual += std::pow(row[Unknowns] - fitted, 2);
    }
    TMotorModel model;
    model.TimeConstant = -period / std::log(x[0]);
    model.Gain = (x[1] + x[2]) / (1 - x[0]);
    model.SlidingFriction = std::max(0.0, -x[3] / (x[1] + x[2]));
    model.BreakAway = model.SlidingFriction;
    model.DeadTime = lag * period;
    return model;
}

// An estimate from the start of a step under a saturated drive, whatever the friction: from
// rest, a first-order motor under a constant drive travels x(t) = v (t - tau (1 - e^(-t/tau)))
// towards its full speed v. The time constant is found on a grid, v by least squares for each;
// the gain is v over the full drive, as if there were no friction. Nothing without a run that
// saturates for long enough.
std::optional<TMotorModel> SaturatedStart(std::span<const TUsableRun> runs, double period) {
    const auto longest = std::max_element(
        runs.begin(), runs.end(),
        [](const TUsableRun& a, const TUsableRun& b) { return a.SaturatedFor < b.SaturatedFor; });
    if (longest == runs.end() || longest->SaturatedFor < 10) {
        return std::nullopt;
    }
    const TUsableRun& u = *longest;
    const size_t start = u.Place.Start;
    const std::vector<double>& p = u.Run->Position;
    double bestTau = 0, bestSpeed = 0, bestResidual = INFINITY;
    for (double tau = 0.002; tau < 5; tau *= 1.05) {
        double xx = 0, xy = 0;
        std::vector<double> shape;
        for (size_t k = 1; k <= u.SaturatedFor && start + k < u.Length; ++k) {
            const double t = double(k) * period;
            shape.push_back(t - tau * (1 - std::exp(-t / tau)));
            const double travel = p[start + k] - p[start];
            xx += shape.back() * shape.back();
            xy += shape.back() * travel;
        }
        const double speed = xy / xx;
        double residual = 0;
        for (size_t k = 1; k <= shape.size(); ++k) {
            residual += std::pow(p[start + k] - p[start] - speed * shape[k - 1], 2);
        }
        if (residual < bestResidual) {
            bestTau = tau, bestSpeed = speed, bestResidual = residual;
        }
    }
    const double drive = u.Drive[start];
    if (drive == 0 || !(bestSpeed / drive > 0)) {
        return std::nullopt;
    }
    return TMotorModel{bestSpeed / drive, bestTau, 0, 0, 0};
}

TMotorModel FirstEstimate(std::span<const TUsableRun> runs, double period) {
    std::optional<TMotorModel> best;
    double bestResidual = 0;
    for (int lag = 0; lag <= 3; ++lag) {
        double residual = 0;
        const std::optional<TMotorModel> model = SpeedRegression(runs, period, lag, residual);
        if (model && (!best || residual < bestResidual)) {
            best = model;
            bestResidual = residual;
        }
    }
    if (best) {
        return *best;
    }
    // Too little motion to regress on: the fastest speed seen at full drive, a tenth of a
    // second, no friction; the refinement starts from there.
    double fastest = 1;
    for (const TUsableRun& u : runs) {
        for (size_t n = 1; n < u.Length; ++n) {
            fastest = std::max(fastest, std::abs(u.Run->Position[n] - u.Run->Position[n - 1]));
        }
    }
    return {fastest / period / 512, 0.1, 0, 0, 0};
}

// The five parameters as the refinement varies them: gain and time constant by their
// logarithms, dead time in samples, friction in steps (break-away as its excess over sliding).
using TParameters = std::array<double, 5>;

TParameters ParametersOf(const TMotorModel& m, double period) {
    return {std::log(m.Gain), std::log(m.TimeConstant), m.DeadTime / period, m.SlidingFriction,
            std::max(0.0, m.BreakAway - m.SlidingFriction)};
}

TMotorModel ModelOf(const TParameters& x, double period) {
    TMotorModel m;
    m.Gain = std::exp(x[0]);
    m.TimeConstant = std::exp(x[1]);
    m.DeadTime = std::max(0.0, x[2]) * period;
    m.SlidingFriction = std::abs(x[3]);
    m.BreakAway = m.SlidingFriction + std::abs(x[4]);
    return m;
}

// The sample of a run the closed loop is simulated from: the one before shows the speed.
constexpr size_t RunStart = 2;

// Mean square of the closed loop's simulated positions against the measured ones, each run's
// difference in units of its step.
double MeanSquareError(const TRoverProfile& profile, const TMotorModel& motor,
                       std::span<const TUsableRun> runs) {
    double sum = 0;
    size_t count = 0;
    for (const TUsableRun& u : runs) {
        const std::span<const double> reference(u.Run->Reference.data(), u.Length);
        const std::vector<double> simulated =
            SimulateRun(profile, motor, u.Run->Coefficients, reference,
                        std::span<const double>(u.Run->Position.data(), u.Length), RunStart);
        for (size_t n = 0; n < u.Length; ++n) {
            sum += std::pow((simulated[n] - u.Run->Position[n]) / u.Step, 2);
        }
        count += u.Length;
    }
    return sum / double(count);
}

// Nelder and Mead's downhill simplex from `start`, with the first steps `scale`.
template <typename TCost>
TParameters Minimise(const TCost& cost, TParameters start, const TParameters& scale,
                     int evaluations) {
    constexpr size_t N = std::tuple_size_v<TParameters>;
    std::array<TParameters, N + 1> simplex;
    std::array<double, N + 1> value;
    for (size_t i = 0; i <= N; ++i) {
        simplex[i] = start;
        if (i > 0) {
            simplex[i][i - 1] += scale[i - 1];
        }
        value[i] = cost(simplex[i]);
    }
    int used = int(N + 1);
    const auto along = [&](const TParameters& centre, const TParameters& worst, double t) {
        TParameters p;
        for (size_t k = 0; k < N; ++k) {
            p[k] = centre[k] + t * (worst[k] - centre[k]);
        }
        return p;
    };
    while (used < evaluations) {
        std::array<size_t, N + 1> order;
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return value[a] < value[b]; });
        const size_t best = order[0], worst = order[N], second = order[N - 1];
        if (value[worst] - value[best] <= 1e-12 * (std::abs(value[best]) + 1e-12)) {
            break;
        }
        TParameters centre{};
        for (size_t i = 0; i < N; ++i) {
            for (size_t k = 0; k < N; ++k) {
                centre[k] += simplex[order[i]][k] / double(N);
            }
        }
        const TParameters reflected = along(centre, simplex[worst], -1);
        const double r = cost(reflected);
        ++used;
        if (r < value[best]) {
            const TParameters expanded = along(centre, simplex[worst], -2);
            const double e = cost(expanded);
            ++used;
            std::tie(simplex[worst], value[worst]) =
                e < r ? std::pair(expanded, e) : std::pair(reflected, r);
        } else if (r < value[second]) {
            simplex[worst] = reflected;
            value[worst] = r;
        } else {
            const TParameters contracted =
                along(centre, simplex[worst], r < value[worst] ? -0.5 : 0.5);
            const double c = cost(contracted);
            ++used;
            if (c < std::min(r, value[worst])) {
                simplex[worst] = contracted;
                value[worst] = c;
            } else {
                for (size_t i = 1; i <= N; ++i) {
                    simplex[order[i]] = along(simplex[best], simplex[order[i]], 0.5);
                    value[order[i]] = cost(simplex[order[i]]);
                    ++used;
                }
            }
        }
    }
    return simplex[size_t(std::min_element(value.begin(), value.end()) - value.begin())];
}

}  // namespace

std::string FitErrorRefusal(double errorPercent) {
    if (errorPercent <= MaxFitErrorPercent) {
        return {};
    }
    return "fit error " + std::to_string(std::lround(errorPercent)) + " % of the step: too poor";
}

TMotorFit FitMotorModel(const TRoverProfile& profile, std::span<const TFitRun> runs) {
    std::vector<TUsableRun> usable;
    bool anyPositionRun = false;
    for (const TFitRun& run : runs) {
        if (run.PositionControl && run.ReadBack) {
            anyPositionRun = true;
            if (std::optional<TUsableRun> u = Usable(profile, run)) {
                usable.push_back(std::move(*u));
            }
        }
    }
    if (!anyPositionRun) {
        return {std::nullopt, "no run in Position control with read-back coefficients"};
    }
    if (usable.empty()) {
        return {std::nullopt, "no step of the reference in the runs"};
    }
    if (std::all_of(usable.begin(), usable.end(),
                    [](const TUsableRun& u) { return u.SaturatedThroughout; })) {
        return {std::nullopt, "the drive was saturated during the whole step"};
    }

    const double period = profile.SamplePeriod;
    const auto cost = [&](const TParameters& x) {
        return MeanSquareError(profile, ModelOf(x, period), usable);
    };
    // Under a saturated drive a large gain with much friction looks like a smaller one with
    // little, and the estimate from the speeds can stray along that line into a valley of its
    // own; the saturated start of a step, where there is one, does not. The refinement starts
    // from the better of the two.
    TParameters x = ParametersOf(FirstEstimate(usable, period), period);
    if (const std::optional<TMotorModel> saturated = SaturatedStart(usable, period)) {
        const TParameters other = ParametersOf(*saturated, period);
        if (cost(other) < cost(x)) {
            x = other;
        }
    }
    // A restart from where the simplex ended lets it escape a collapsed simplex.
    for (const int evaluations : {600, 300, 300}) {
        x = Minimise(cost, x, {0.3, 0.4, 1.0, 3.0, 3.0}, evaluations);
    }

    TFittedModel model;
    model.Motor = ModelOf(x, period);
    model.ErrorPercent = 100 * std::sqrt(MeanSquareError(profile, model.Motor, usable));
    const TUsableRun& first = usable.front();
    const std::span<const double> reference(first.Run->Reference.data(), first.Length);
    const double from = Mean(reference.first(first.Place.Start));
    model.Step = {std::round(from), std::round(from + first.Step), int(first.Place.Start),
                  int(first.Length - first.Place.Start)};
    for (const TUsableRun& u : usable) {
        model.Runs.push_back(u.Run->Name);
    }
    return {model, FitErrorRefusal(model.ErrorPercent)};
}
