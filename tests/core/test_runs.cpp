// Runs: every completed capture of the graph the control mode steps kept with the
// coefficients, modes and figures that explain it; the label of what changed since the run
// before; the differences against a baseline; the list's capacity; the runs file written and
// read back byte for byte, and refused with its line when it is bad; the CSV tables.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "files/WholeFile.h"
#include "support/FileBytes.h"
#include "support/PacketBytes.h"
#include "support/StationOnMemory.h"
#include "tuning/RunsCsv.h"
#include "tuning/RunsFile.h"

namespace {

// Feeds packets to a station until its acquisition completes captures, and checks the runs kept
// from them; the later tests work on runs built by hand, with no station. TCapturing drives the
// first kind: it reports a mode, streams a wave and waits for the list to grow. RunWith builds the
// small runs for the list, the comparisons and the CSV tables. SampleRuns feeds the runs file
// tests, whose expected line numbers depend on its exact text.
constexpr int B0 = 0, B1 = 1, A1 = 2, D0 = 3;

// The station streaming triggered captures; the rover reports Position control.
struct TCapturing : TStationOnMemory {
    // The mode comes before the first sample, because only captures of the graph it steps become
    // runs. A test that needs another mode reports it afterwards.
    TCapturing() {
        Station.Acquisition.SetTrigger(TAcquisition::TriggerAuto);
        Station.Acquisition.Start();
        Report(P(0x09, 'c', 3, 0));
    }
    void Report(const Packet& reply) { Dispatch(reply, TStationPage::Control); }
    // The table row gives the command and number the reply carries. The index serves both
    // CoefficientTable and TRun::Coefficients, so B0 to D0 work for either.
    void ReadBack(int index, int16_t value) {
        const TCoefficientRow& row = CoefficientTable[size_t(index)];
        Report(Packet::MakeValue(row.Command, row.ReadNumber, value));
    }

    // Streams a square wave of +-2000 (250 samples a level) on `graph` that the actual
    // follows at once, `pairs` sample pairs long.
    void Stream(TMotionGraph graph, int pairs) {
        const int command = graph == TMotionGraph::Velocity ? 0x10 : 0x11;
        // Phase runs on across calls, so the wave continues where the last call stopped. It starts
        // low and rises at pairs 250 and 750. A frame of 251 samples with its step at index 25
        // needs 225 more pairs after the rise, so 1000 pairs fill two frames.
        for (int i = 0; i < pairs; ++i, ++Phase) {
            const int16_t level = Phase % 500 < 250 ? -2000 : 2000;
            Dispatch(Packet::MakeValue(command, 0, level), TStationPage::Control);
            Dispatch(Packet::MakeValue(command, 1, level), TStationPage::Control);
        }
    }
    // Streams until one more run is kept (one period of the wave at most).
    void CaptureOnce(TMotionGraph graph = TMotionGraph::Position) {
        // Completion is seen by the list growing, so this works only below its limit of 200
        // captures, at which a new run pushes out an old one and the size stands still.
        const size_t before = Station.Runs.Runs().size();
        for (int i = 0; i < 500 && Station.Runs.Runs().size() == before; ++i) {
            Stream(graph, 1);
        }
        ASSERT_EQ(Station.Runs.Runs().size(), before + 1) << "no capture completed";
    }
    // This is the newest capture only while no opened run is in the list, since those stand behind
    // the captures.
    const TRun& Last() const { return Station.Runs.Runs().back(); }

    int Phase = 0;
};

// ---- Runs of captures ----

TEST(RunsOfCaptures, EachCaptureIsARunLabelledWithWhatChangedSinceTheRunBefore) {
    TCapturing s;
    TRoverModel& rover = s.Station.Rover;
    // The cases run in order on one station, each label comparing with the run the case before
    // left. The lambdas are called in the loop, not while the table is built, so a case put in the
    // middle can change the labels after it.
    const struct {
        const char* What;
        std::function<void()> Before;
        std::string Label;
        TCoefficientInEffect B0InEffect;
    } captures[] = {
        {"nothing read yet", [] {}, "first run", {0, TCoefficientSource::NotRead}},
        {"b0 read back",
         [&] { s.ReadBack(B0, 192); },
         "b0 ? -> 192",
         {192, TCoefficientSource::Confirmed}},
        {"G uploaded, not read back yet",
         [&] {
             // Uploaded values count as in effect before the rover confirms them. The upload
             // carries all three, so b1 and a1 go from not read to 0.
             rover.StoreCoefficients(TCoefficientDialog::G, {"256", "0", "0"});
             rover.UploadCoefficients(TCoefficientDialog::G);
         },
         "b0 192 -> 256, b1 ? -> 0, a1 ? -> 0",
         {256, TCoefficientSource::Sent}},
        {"G read back as sent",
         [&] {
             s.ReadBack(B0, 256);
             s.ReadBack(B1, 0);
             s.ReadBack(A1, 0);
         },
         "no change",
         {256, TCoefficientSource::Confirmed}},
        {"a read-back that differs from the upload",
         [&] {
             // No capture completes between the upload of 300 and the read-back of 299, so 300
             // reaches no run and the label goes from 256 straight to 299.
             rover.StoreCoefficients(TCoefficientDialog::G, {"300", "0", "0"});
             rover.UploadCoefficients(TCoefficientDialog::G);
             s.ReadBack(B0, 299);
         },
         "b0 256 -> 299",
         {299, TCoefficientSource::Confirmed}},
        {"auto mode on",
         [&] { s.Report(P(0x09, 'a', 1, 0)); },
         "auto mode off -> on",
         {299, TCoefficientSource::Confirmed}},
        {"auto mode off, d0 read",
         [&] {
             s.Report(P(0x09, 'a', 0, 0));
             s.ReadBack(D0, 6400);
         },
         "auto mode on -> off, d0 ? -> 6400",
         {299, TCoefficientSource::Confirmed}},
    };
    for (const auto& capture : captures) {
        SCOPED_TRACE(capture.What);
        capture.Before();
        s.CaptureOnce();
        EXPECT_EQ(s.Last().Label, capture.Label);
        EXPECT_EQ(s.Last().Coefficients[B0], capture.B0InEffect);
        EXPECT_EQ(s.Last().AutoMode, s.Station.Rover.RoverAutoMode());
        EXPECT_EQ(s.Last().ControlMode, 3);
        EXPECT_TRUE(s.Last().Source.empty());
    }
    const std::deque<TRun>& runs = s.Station.Runs.Runs();
    ASSERT_EQ(runs.size(), std::size(captures));
    EXPECT_EQ(runs.front().Id, 1);
    EXPECT_EQ(runs.back().Id, int(std::size(captures)));
}

TEST(RunsOfCaptures, KeepTheFrameItsPeriodAndTheFiguresTheStepBoxShows) {
    TCapturing s;
    std::vector<TCapture> shown;
    QObject::connect(&s.Station.Acquisition, &TAcquisition::CaptureCompleted,
                     [&shown](const TCapture& capture) { shown.push_back(capture); });
    s.CaptureOnce();
    ASSERT_EQ(shown.size(), 1u);
    const TRun& run = s.Last();
    EXPECT_EQ(run.Reference, shown[0].Reference);
    EXPECT_EQ(run.Actual, shown[0].Actual);
    // 251 samples are 250 periods of 4 ms, a frame of 1 s, with the step 25 periods or 0.1 s in.
    EXPECT_EQ(run.Reference.size(), 251u);
    EXPECT_EQ(run.SamplePeriod, 0.004);
    EXPECT_EQ(StepResponseText(run.Figures), StepResponseText(shown[0].Figures));
    EXPECT_EQ(run.Figures.Step.Value, 4000);
    // The trigger puts the step a tenth of the frame from its left edge.
    EXPECT_EQ(RunStepSample(run), 25u);
    EXPECT_EQ(run.Reference[24], -2000);
    EXPECT_EQ(run.Reference[25], 2000);
}

TEST(RunsOfCaptures, ComeOnlyFromTheGraphTheControlModeSteps) {
    const struct {
        int Mode;
        TMotionGraph Streamed;
        bool Run;
    } cases[] = {
        {3, TMotionGraph::Position, true},  {3, TMotionGraph::Velocity, false},
        {2, TMotionGraph::Velocity, true},  {2, TMotionGraph::Position, false},
        {1, TMotionGraph::Velocity, false}, {1, TMotionGraph::Position, false},
        {0, TMotionGraph::Position, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.Mode << ", graph " << int(c.Streamed));
        TCapturing s;
        s.Report(P(0x09, 'c', c.Mode, 0));
        s.Stream(c.Streamed, 1000);  // two rising steps
        EXPECT_EQ(s.Station.Runs.Runs().size(), c.Run ? 2u : 0u);
    }
}

TEST(StepBoxTexts, SayWhichGraphTheModeDoesNotStep) {
    EXPECT_EQ(NotSteppedText(3, TMotionGraph::Velocity),
              "Position control does not step the velocity.");
    EXPECT_EQ(NotSteppedText(2, TMotionGraph::Position),
              "Velocity control does not step the position.");
    EXPECT_EQ(NotSteppedText(1, TMotionGraph::Position),
              "Manual control does not step the position.");
    EXPECT_EQ(NotSteppedText(0, TMotionGraph::Velocity),
              "No control mode is known: nothing is stepped.");
}

// ---- The list ----

TRun RunWith(int16_t b0, TCoefficientSource source = TCoefficientSource::Confirmed) {
    // The step is at index 2, where the actual is halfway; it reaches 100 one sample later. The
    // other coefficients stay not read, so two such runs differ in b0 at most.
    TRun run;
    run.ControlMode = 3;
    run.SamplePeriod = 0.004;
    run.Coefficients[B0] = {b0, source};
    run.Reference = {0, 0, 100, 100};
    run.Actual = {0, 0, 50, 100};
    return run;
}

TEST(RunList, KeepsTheLast200CapturesAndEveryOpenedRun) {
    TRunList list;
    // The opened runs take ids 1 and 2, so capture i gets id i + 3. With 205 captures and room for
    // 200, i = 0 to 4 leave, ids 3 to 7; opened runs take no part in the limit.
    list.AddOpened({RunWith(1), RunWith(2)}, "old.runs");
    for (int i = 0; i < 205; ++i) {
        list.AddCapture(RunWith(int16_t(i)));
    }
    const std::deque<TRun>& runs = list.Runs();
    ASSERT_EQ(runs.size(), 202u);
    EXPECT_EQ(runs.front().Coefficients[B0].Value, 5) << "the oldest five captures left";
    // Captures fill 0 to 199, oldest first, and the opened runs follow them, though they were
    // added first.
    EXPECT_EQ(runs[199].Coefficients[B0].Value, 204);
    EXPECT_EQ(runs[200].Source, "old.runs");
    EXPECT_EQ(runs[201].Coefficients[B0].Value, 2);
    EXPECT_EQ(list.Find(3), nullptr) << "ids 1 and 2 went to the opened runs, 3 left";
    EXPECT_EQ(runs[199].Label, "b0 203 -> 204");

    list.RemoveOpened();
    EXPECT_EQ(list.Runs().size(), 200u);
    EXPECT_EQ(list.Runs().back().Coefficients[B0].Value, 204);
}

TEST(RunList, LabelsAndNotesAreEditedAsOneLine) {
    TRunList list;
    const int id = list.AddCapture(RunWith(1)).Id;
    list.SetNote(id, "gentle\nstep");
    list.SetLabel(id, "defaults");
    EXPECT_EQ(list.Find(id)->Note, "gentle step");
    EXPECT_EQ(list.Find(id)->Label, "defaults");
    EXPECT_EQ(list.AddCapture(RunWith(1)).Label, "no change") << "a label of its own stays";
}

// A replay's move back forgot the runs with what the operator had typed on them; captured again
// (the same time in the session, the same mode), they get it back.
TEST(RunList, RunsAMoveBackForgetsComeBackWithTheirLabelsAndNotes) {
    const auto replayed = [](int64_t timeMs, int16_t b0) {
        TRun run = RunWith(b0);
        // A forgotten capture is recognized by its time and mode, so the time must be set before
        // AddCapture hands its texts back.
        run.TimeMs = timeMs;
        return run;
    };
    TRunList list;
    list.AddOpened({RunWith(7)}, "old.runs");
    const int opened = list.Runs().front().Id;
    const int first = list.AddCapture(replayed(1000, 1)).Id;
    const int second = list.AddCapture(replayed(2000, 2)).Id;
    list.AddCapture(replayed(3000, 3));
    list.SetLabel(first, "soft start");
    list.SetNote(second, "overshoot");
    list.SetNote(opened, "an opened run's note");

    list.ForgetCaptures();
    ASSERT_EQ(list.Runs().size(), 1u) << "the opened run stays";
    TRun otherMode = replayed(1000, 1);
    otherMode.ControlMode = 2;
    EXPECT_EQ(list.AddCapture(otherMode).Label, "first run") << "another mode: another run";
    // The texts saved by the first forgetting must outlast this second one, or the runs below
    // would come back without them.
    list.ForgetCaptures();
    // Braces are evaluated from left to right, so each capture is added before the note at its
    // index is read. Captures go in ahead of the opened run, hence 0 to 3. The one at 4000 ms is
    // new: its label is computed and its note empty.
    const std::vector<std::pair<std::string, std::string>> again = {
        {list.AddCapture(replayed(1000, 1)).Label, list.Runs().front().Note},
        {list.AddCapture(replayed(2000, 2)).Label, list.Runs()[1].Note},
        {list.AddCapture(replayed(3000, 3)).Label, list.Runs()[2].Note},
        {list.AddCapture(replayed(4000, 4)).Label, list.Runs()[3].Note},
    };
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"soft start", ""}, {"b0 1 -> 2", "overshoot"}, {"b0 2 -> 3", ""}, {"b0 3 -> 4", ""}};
    EXPECT_EQ(again, expected);
    EXPECT_EQ(list.Runs().back().Note, "an opened run's note");
}

// ---- Differences against a baseline ----

TEST(BaselineDifferences, NameEachCoefficientWhoseValueOrKnowledgeDiffers) {
    using S = TCoefficientSource;
    // What counts is the value and whether it is known, not the source itself: 192 confirmed
    // against 192 sent is no change, while a 0 not read against a confirmed 0 is one.
    const struct {
        TCoefficientInEffect Baseline, Run;
        std::vector<std::string> Changes;
    } cases[] = {
        {{192, S::Confirmed}, {192, S::Confirmed}, {}},
        {{192, S::Confirmed}, {192, S::Sent}, {}},
        {{192, S::Confirmed}, {256, S::Sent}, {"b0 192 -> 256"}},
        {{192, S::Sent}, {-256, S::Confirmed}, {"b0 192 -> -256"}},
        {{0, S::NotRead}, {0, S::Confirmed}, {"b0 ? -> 0"}},
        {{256, S::Confirmed}, {0, S::NotRead}, {"b0 256 -> ?"}},
        {{0, S::NotRead}, {0, S::NotRead}, {}},
    };
    for (const auto& c : cases) {
        TRun baseline = RunWith(0), run = RunWith(0);
        baseline.Coefficients[B0] = c.Baseline;
        run.Coefficients[B0] = c.Run;
        run.Coefficients[CoefficientCount - 1] = {-5, S::Confirmed};  // r22 differs too
        std::vector<std::string> changes;
        for (const TCoefficientChange& change : CoefficientChanges(baseline, run)) {
            changes.push_back(ChangeText(change));
        }
        std::vector<std::string> expected = c.Changes;
        expected.push_back("r22 ? -> -5");
        EXPECT_EQ(changes, expected);
    }
}

TEST(BaselineDifferences, TheLabelNamesModeAndAutoModeBeforeTheCoefficients) {
    TRun before = RunWith(192), after = RunWith(256);
    after.ControlMode = 2;
    after.AutoMode = true;
    EXPECT_EQ(ChangeLabel(before, after),
              "Position -> Velocity, auto mode off -> on, b0 192 -> 256");
}

// ---- The runs file ----

std::vector<TRun> SampleRuns() {
    TRun first = RunWith(192);
    first.TimeMs = 1830000000123;
    first.Label = "defaults";
    first.Note = "before lunch, \"quoted\"";
    first.Figures = MeasureStepResponse(first.Reference, first.Actual, first.SamplePeriod);
    // This run holds what text could lose: the least int16_t on a coefficient not read, fractions
    // and 1e-7. Its actual falls from 2 to nearly 0 while the reference rises to 3, so the rise is
    // written in words.
    TRun second = RunWith(-1, TCoefficientSource::Sent);
    second.ControlMode = 2;
    second.AutoMode = true;
    second.SamplePeriod = 0.1 + 0.2;  // a period that needs all its digits
    second.Coefficients[5] = {-32768, TCoefficientSource::NotRead};
    second.Reference = {-7.5, 3};
    second.Actual = {2, 1e-7};
    second.Figures = MeasureStepResponse(second.Reference, second.Actual, second.SamplePeriod);
    return {first, second};
}

// The pointers lead into `runs`, which must outlive them. A temporary, as in
// Pointers(SampleRuns()), lasts to the end of the full expression, long enough for RunsFileText to
// return its text.
std::vector<const TRun*> Pointers(const std::vector<TRun>& runs) {
    std::vector<const TRun*> pointers;
    for (const TRun& run : runs) {
        pointers.push_back(&run);
    }
    return pointers;
}

TEST(RunsFile, IsWrittenAndReadBackByteForByte) {
    const std::vector<TRun> runs = SampleRuns();
    const std::string text = RunsFileText(Pointers(runs));
    EXPECT_TRUE(text.starts_with("# dorvik runs 1\r\nrun\r\nlabel defaults\r\n"));
    EXPECT_NE(text.find("\r\ntime 2027-12-28T13:20:00.123Z\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nb0 -1 sent\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nc1 -32768 not-read\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nrise never-reaches-90\r\n"), std::string::npos);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tries.runs"));
    QString reason;
    ASSERT_TRUE(WriteWholeFile(path, QByteArray::fromStdString(text), reason));
    const QByteArray bytes = FileBytes(path);
    const TRunsFileRead read = ReadRunsFile(bytes.toStdString());
    ASSERT_EQ(read.Error, "");
    ASSERT_EQ(read.Runs.size(), 2u);
    // Equal text shows that writer and reader agree; the checks below look at the values
    // themselves, where 0.1 + 0.2 must come back as the same double, not as 0.3.
    EXPECT_EQ(RunsFileText(Pointers(read.Runs)), bytes.toStdString());
    const TRun& second = read.Runs[1];
    EXPECT_EQ(second.SamplePeriod, 0.1 + 0.2);
    EXPECT_EQ(second.Actual, runs[1].Actual);
    EXPECT_EQ(second.Coefficients, runs[1].Coefficients);
    EXPECT_EQ(StepResponseText(second.Figures), StepResponseText(runs[1].Figures));
    EXPECT_EQ(read.Runs[0].Note, runs[0].Note);
    EXPECT_EQ(read.Runs[0].TimeMs, runs[0].TimeMs);

    // Line feeds alone read the same.
    std::string unix = text;
    std::erase(unix, '\r');
    EXPECT_EQ(RunsFileText(Pointers(ReadRunsFile(unix).Runs)), text);
}

// Replaces the first occurrence of `from` in `text`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // An ASSERT needs a function that returns nothing, so this only records the failure. The
    // replace at npos then throws std::out_of_range, which keeps a case from passing on unchanged
    // text.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(RunsFile, ABadFileNamesItsLineAndGivesNoRun) {
    const std::string good = RunsFileText(Pointers(SampleRuns()));
    const struct {
        const char* What;
        std::string Text;
        std::string Error;
    } cases[] = {
        {"empty", "", "Line 1: The file is empty; a runs file begins \"# dorvik runs 1\"."},
        {"not a runs file", "b0 = 1\r\n",
         "Line 1: This is not a runs file: it does not begin \"# dorvik runs\"."},
        {"newer version", Replaced(good, "runs 1", "runs 2"),
         "Line 1: The file is of runs format 2, newer than this program reads (1)."},
        {"truncated in the samples", good.substr(0, good.find("100,50")),
         "Line 35: The file ends inside the run's samples."},
        {"truncated before the end", good.substr(0, good.find("\r\nend\r\n") + 2),
         "Line 37: The file ends inside a run."},
        {"garbled coefficient", Replaced(good, "b0 192 confirmed", "b0 19x2 confirmed"),
         "Line 9: The b0 coefficient is not a whole number from -32768 to 32767."},
        {"coefficient out of range", Replaced(good, "b0 192 confirmed", "b0 40000 confirmed"),
         "Line 9: The b0 coefficient is not a whole number from -32768 to 32767."},
        {"unknown mark", Replaced(good, "b0 192 confirmed", "b0 192 guessed"),
         "Line 9: The b0 coefficient is marked neither confirmed, sent nor not-read."},
        {"a field missing", Replaced(good, "auto off\r\n", ""), "Line 7: Expected \"auto\" here."},
        {"bad mode", Replaced(good, "mode Position", "mode Manual"),
         "Line 6: The mode is neither Velocity nor Position."},
        {"bad time", Replaced(good, "time 2027", "time yesterday"),
         "Line 5: The time is not of the form 2027-01-04T05:10:00.123Z."},
        {"bad figure", Replaced(good, "rise never-reaches-90", "rise soon"),
         "Line 66: The rise is neither a number nor no-step, never-reaches-90, "
         "not-settled or wrapped."},
        {"more samples than said", Replaced(good, "samples 4", "samples 3"),
         "Line 37: Expected \"end\" here, after 3 samples."},
        {"garbled sample", Replaced(good, "100,50", "100;50"),
         "Line 36: The line is not a sample of the form reference,actual."},
        {"stray line between runs", Replaced(good, "end\r\nrun", "end\r\nrn"),
         "Line 39: Expected \"run\" here."},
        {"a line too long", Replaced(good, "note ", "note " + std::string(4092, 'n')),
         "Line 4: The line is longer than 4096 bytes."},
        {"endless", std::string(MaxRunsFileBytes + 1, '\n'),
         "Line 67108865: The file goes on beyond 67108864 bytes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TRunsFileRead read = ReadRunsFile(c.Text);
        EXPECT_EQ(read.Error, c.Error);
        EXPECT_TRUE(read.Runs.empty());
    }
}

// ---- CSV tables ----

TEST(RunsCsv, TheFiguresTableHasARowPerRunWithTheTimeOfItsStep) {
    TRun run = RunWith(1);
    run.TimeMs = 12000;  // its newest sample, one after the step
    // The step at index 2 is one period before the newest sample, so its time is 12000 - 4 ms =
    // 11.996 s. The actual reaches 100 one sample after the step: 4 ms to rise and settle, no
    // overshoot, no error.
    run.Figures = MeasureStepResponse(run.Reference, run.Actual, run.SamplePeriod);
    EXPECT_EQ(RunFiguresCsvHeader() + RunFiguresCsvRow(run),
              "step_time_s,mode,step,rise_ms,overshoot_percent,settling_ms,error\r\n"
              "11.996,Position,100,4,0,4,0\r\n");
}

TEST(RunsCsv, SamplesAreAlignedAtEachRunsStep) {
    TRun early = RunWith(1), late = RunWith(2);
    early.Id = 1;
    early.Label = "a";
    late.Id = 2;
    late.Label = "b, \"c\"";
    // This step is at index 3, not 2, so the run covers -12 to 0 ms and the other -8 to 4 ms.
    // Times at which a run has no sample leave its cells empty.
    late.Reference = {0, 0, 0, 100};
    late.Actual = {0, 0, 0, 90};
    const TRun* runs[] = {&early, &late};
    EXPECT_EQ(RunSamplesCsv(runs),
              "time_ms,\"#1 a reference\",\"#1 a actual\",\"#2 b, \"\"c\"\" reference\","
              "\"#2 b, \"\"c\"\" actual\"\r\n"
              "-12,,,0,0\r\n"
              "-8,0,0,0,0\r\n"
              "-4,0,0,0,0\r\n"
              "0,100,50,100,90\r\n"
              "4,100,100,,\r\n");
}

}  // namespace
