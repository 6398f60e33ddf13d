/*
 * Simulates the position loop driving a motor model, sample by sample, and measures the response.
 * SimulateClosedLoop is the basic run from rest; SimulateCapture puts a square-wave history before
 * it when the profile gives a level length, and PredictStep adds the step figures to that result.
 * SimulateRun instead takes over from measured samples part way through a run.
 */
#include "tuning/StepPrediction.h"

#include <algorithm>
#include <cmath>

namespace {
// Periods of the reference's wave before the predicted step: enough for a loop that does not
// settle within a level to reach the state that it repeats.
constexpr int WavePeriods = 4;
}  // namespace

std::vector<double> SimulateClosedLoop(const TRoverProfile& profile, const TMotorModel& motor,
                                       const TLoopCoefficients& coefficients,
                                       std::span<const double> reference, double startPosition) {
    TPositionLoop loop(profile, coefficients);
    TMotorSimulation simulation(motor, profile.SamplePeriod, startPosition);
    std::vector<double> positions;
    positions.reserve(reference.size());
    double travel = startPosition;
    for (size_t n = 0; n < reference.size(); ++n) {
        // The loop is given whole counts, while travel keeps its fraction for the next pass;
        // rounding touches what is reported, not the value Advance returned.
        const auto measured = int32_t(std::lround(travel));
        const auto wanted = int32_t(std::lround(reference[n]));
        if (n == 0) {
            loop.Settle(wanted, measured);
        }
        // The position is stored before the motor advances, so entry n is what the loop saw at
        // sample n and the first entry is the rounded start position.
        positions.push_back(measured);
        travel = simulation.Advance(loop.Drive(wanted, measured) - profile.DriveCentre);
    }
    return positions;
}

std::vector<double> SimulateRun(const TRoverProfile& profile, const TMotorModel& motor,
                                const TLoopCoefficients& coefficients,
                                std::span<const double> reference, std::span<const double> measured,
                                size_t start) {
    const size_t n = std::min(reference.size(), measured.size());
    // At least one measured sample must precede the start, because the speed below is a difference
    // with the sample before it. With empty input n is 0, start becomes 1 and the copy takes
    // nothing.
    start = std::clamp<size_t>(start, 1, std::max<size_t>(n, 1));
    std::vector<double> positions(measured.begin(), measured.begin() + long(std::min(start, n)));
    if (n <= start) {
        return positions;
    }
    TPositionLoop loop(profile, coefficients);
    const auto whole = [](double v) { return int32_t(std::lround(v)); };
    loop.Settle(whole(reference[0]), whole(measured[0]));
    int drive = profile.DriveCentre;
    // The replay feeds the loop measured positions, not simulated ones, to rebuild its states. The
    // drive of the last replayed sample is kept, as the motor simulation takes it as its initial
    // drive.
    for (size_t i = 0; i < start; ++i) {
        drive = loop.Drive(whole(reference[i]), whole(measured[i]));
    }
    const double speed = (measured[start] - measured[start - 1]) / profile.SamplePeriod;
    TMotorSimulation simulation(motor, profile.SamplePeriod, measured[start], speed,
                                drive - profile.DriveCentre);
    double travel = measured[start];
    for (size_t i = start; i < n; ++i) {
        const int32_t position = whole(travel);
        positions.push_back(position);
        travel =
            simulation.Advance(loop.Drive(whole(reference[i]), position) - profile.DriveCentre);
    }
    return positions;
}

std::vector<double> SimulateCapture(const TRoverProfile& profile, const TMotorModel& motor,
                                    const TLoopCoefficients& coefficients,
                                    std::span<const double> reference, double startPosition) {
    const std::optional<TStepPlace> place = FindReferenceStep(reference);
    if (profile.ReferenceLevel == 0 || !place) {
        return SimulateClosedLoop(profile, motor, coefficients, reference, startPosition);
    }
    const double from = reference[0];
    const double to = reference[place->Start];
    const auto level = size_t(profile.ReferenceLevel);
    std::vector<double> wave;
    for (int period = 0; period < WavePeriods; ++period) {
        wave.resize(wave.size() + level, to);
        wave.resize(wave.size() + (period + 1 < WavePeriods ? level : 0), from);
    }
    // The wave has four levels at `to` with three at `from` between them, then only as much of
    // `from` as the capture does not hold itself. With a level of 100 samples and the step at 25,
    // 75 are added, making a history of 775 samples, and the capture's own 25 complete the level.
    wave.resize(wave.size() + level - std::min(level, place->Start), from);
    const size_t history = wave.size();
    wave.insert(wave.end(), reference.begin(), reference.end());
    std::vector<double> positions = SimulateClosedLoop(profile, motor, coefficients, wave, from);
    // Dropping the history leaves one position for each sample of the capture, aligned with its
    // reference.
    positions.erase(positions.begin(), positions.begin() + long(history));
    return positions;
}

std::vector<double> StepReference(const TReferenceStep& step) {
    std::vector<double> reference(size_t(step.Before), step.From);
    // Growing the vector keeps the first samples: Before 2 and After 3, from 0 to 10, give 0, 0,
    // 10, 10, 10.
    reference.resize(size_t(step.Before + step.After), step.To);
    return reference;
}

TStepPrediction PredictStep(const TRoverProfile& profile, const TMotorModel& motor,
                            const TLoopCoefficients& coefficients,
                            std::span<const double> reference, double startPosition) {
    TStepPrediction prediction;
    prediction.Reference.assign(reference.begin(), reference.end());
    prediction.Position = SimulateCapture(profile, motor, coefficients, reference, startPosition);
    prediction.Figures =
        MeasureStepResponse(prediction.Reference, prediction.Position, profile.SamplePeriod);
    return prediction;
}
