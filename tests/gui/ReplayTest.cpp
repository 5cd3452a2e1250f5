// A run reopened at a step: `Qor FILE.tdp --seed S --step N` grows the run
// that `Qor_grow FILE.tdp --seed S --steps N` grows, and Control > "Go to
// step..." moves through it both ways. The assembly's hash (the one Qor_grow
// prints) says whether two runs are the same.
#include "ProgramTestSupport.h"

#include "FileAccess.h"
#include "GrowRun.h"
#include "JsonText.h"
#include "StartOptions.h"
#include "TextEntryDialog.h"

#include <wx/textfile.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

// The hash of the assembly that Qor_grow's run of the seed grows from the
// example, to `steps` steps or to its end (the engine's run, as Qor_grow's).
uint64_t GrownHash(const char* example, uint32_t seed, std::optional<uint64_t> steps) {
    QorGrowInputs inputs{std::make_shared<QorReadOnceFiles>(), {ExamplePath(example).utf8_string(), ""}, ""};
    QorRunOptions options;
    options.steps = steps;
    const QorRunResult result = GrowOneRun(inputs, options, seed);
    EXPECT_TRUE(result.hashKnown);
    EXPECT_FALSE(result.limited);
    return result.hash;
}

class ReplayTest : public QorProgramTest {
protected:
    void StartWith(std::vector<std::string> args) {
        wxGetApp().SetStartArguments(std::move(args));
        StartProgram();
    }
    uint32_t Step() {
        std::lock_guard<QorSpaceMutex> lock(wxGetApp().SpaceMutex());
        return wxGetApp().TileSpace().CurrentStep();
    }
    wxString Output() { return frame->OutputText()->GetValue(); }
    // Answers the "Go to step" dialog with `text` (and OK).
    void AnswerGoTo(const wxString& text) {
        questions.dialogs.push_back([text](wxDialog& dialog) {
            auto& entry = dynamic_cast<QorTextEntryDialog&>(dialog);
            EXPECT_EQ(entry.GetTitle(), "Go to step");
            entry.TextField(0)->SetValue(text);
            return wxID_OK;
        });
    }
    void Restart() {
        wxGetApp().Shutdown();
        PumpEvents(20);
    }
};

TEST_F(ReplayTest, ASeedAndAStepGrowTheRunOfQorGrowToThatStep) {
    const std::string system = ExamplePath("sierpinski.tdp").utf8_string();
    const struct {
        uint32_t seed;
        std::optional<uint32_t> step;  // none: to the end of growth
    } cases[] = {{7, 0}, {7, 1}, {7, 57}, {7, 400}, {123456789, 300}, {7, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " step " << (c.step ? int64_t(*c.step) : -1));
        std::vector<std::string> args{system, "--seed", std::to_string(c.seed)};
        if (c.step) args.insert(args.end(), {"--step", std::to_string(*c.step)});
        StartWith(args);
        ASSERT_TRUE(WaitForStop());
        if (c.step) EXPECT_EQ(Step(), *c.step);
        EXPECT_EQ(wxGetApp().AssemblyHash(), GrownHash("sierpinski.tdp", c.seed, c.step));
        EXPECT_TRUE(Output().Contains(wxString::Format("Run seed %u", unsigned(c.seed)))) << Output();
        EXPECT_TRUE(questions.boxes.empty());
        Restart();
    }
}

// Qor_grow --runs N --seed S grows run k with the seed S + k: the window
// opened with that seed grows the same assembly (the built Qor_grow's own
// JSON lines are read).
TEST_F(ReplayTest, EachRunOfABatchReopensWithItsOwnSeed) {
    const std::string command = std::string(QOR_BINARY_DIR) + "/cli/Qor_grow '" +
                                ExamplePath("sierpinski.tdp").utf8_string() + "' --runs 3 --seed 40 --steps 150";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::map<uint32_t, std::string> hashes;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        unsigned seed = 0;
        char hash[64] = "";
        const char* at = std::strstr(line, "\"hash\":\"");
        if (std::sscanf(line, "{\"seed\":%u,", &seed) == 1 && at && std::sscanf(at, "\"hash\":\"%63[0-9a-f]", hash) == 1)
            hashes[seed] = hash;
    }
    ASSERT_EQ(pclose(pipe), 0);
    ASSERT_EQ(hashes.size(), 3u);
    ASSERT_TRUE(hashes.count(42));
    StartWith({ExamplePath("sierpinski.tdp").utf8_string(), "--seed", "42", "--step", "150"});
    ASSERT_TRUE(WaitForStop());
    EXPECT_EQ(HashText(wxGetApp().AssemblyHash()), hashes[42]);
    EXPECT_NE(hashes[40], hashes[42]);
}

TEST_F(ReplayTest, GoToStepMovesBackThroughTheHistoryAndForwardThroughTheSameRun) {
    StartWith({ExamplePath("sierpinski.tdp").utf8_string(), "--seed", "31", "--step", "300"});
    ASSERT_TRUE(WaitForStop());
    ASSERT_EQ(Step(), 300u);
    // Back, forward within the recorded steps, then past them (new growth
    // drawing from the generator where the run left it), then back to 0.
    for (uint32_t step : {120u, 250u, 420u, 0u}) {
        SCOPED_TRACE(step);
        AnswerGoTo(wxString::Format(" %u ", unsigned(step)));
        Command(ID_GoToStep);
        ASSERT_TRUE(WaitForStop());
        EXPECT_EQ(Step(), step);
        EXPECT_EQ(wxGetApp().AssemblyHash(), GrownHash("sierpinski.tdp", 31, step));
    }
    EXPECT_TRUE(questions.boxes.empty());
}

TEST_F(ReplayTest, GoToStepRefusesWhatIsNoStepAndCancelChangesNothing) {
    StartWith({ExamplePath("sierpinski.tdp").utf8_string(), "--seed", "5", "--step", "20"});
    ASSERT_TRUE(WaitForStop());
    const uint64_t before = wxGetApp().AssemblyHash();
    // The dialog opens at the current step.
    questions.dialogs.push_back([](wxDialog& dialog) {
        auto& entry = dynamic_cast<QorTextEntryDialog&>(dialog);
        EXPECT_EQ(entry.GetValue(0), "20");
        entry.TextField(0)->SetValue("-1");
        return wxID_OK;
    });
    for (const char* text : {"abc", "", "4294967296", "1e3"}) AnswerGoTo(text);
    questions.dialogs.push_back([](wxDialog&) { return wxID_CANCEL; });
    Command(ID_GoToStep);
    ASSERT_EQ(questions.boxes.size(), 5u);
    for (const auto& box : questions.boxes) {
        EXPECT_EQ(box.caption, "Invalid entry");
        EXPECT_EQ(box.text, "Please enter a step number: 0 or a whole number up to 4294967295.");
    }
    ASSERT_TRUE(WaitForStop());
    EXPECT_EQ(Step(), 20u);
    EXPECT_EQ(wxGetApp().AssemblyHash(), before);
}

// A command line that cannot be used opens nothing of it: a box names the
// argument and what was expected, and the previous run's files come back.
TEST_F(ReplayTest, ABadCommandLineIsRefusedWithABoxNamingTheArgument) {
    // The previous run had the counter open.
    wxFileName::Mkdir(configHome + "/Qor", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxTextFile store(configHome + "/Qor/Qor.conf");
    store.Create();
    store.AddLine("tdsFile=" + ExamplePath("counter.tds"));
    store.AddLine("tdpFile=" + ExamplePath("counter.tdp"));
    store.Write();
    StartWith({ExamplePath("sierpinski.tdp").utf8_string(), "--seed", "x"});
    ASSERT_EQ(questions.boxes.size(), 1u);
    EXPECT_EQ(questions.boxes[0].caption, "Error in the command line");
    EXPECT_TRUE(questions.boxes[0].text.Contains("--seed: 'x'")) << questions.boxes[0].text;
    EXPECT_EQ(wxGetApp().Context().assemblyFile.GetFullName(), "counter.tdp");
    EXPECT_FALSE(Output().Contains("Run seed"));
}

TEST(StartOptions, ReadsAFileASeedAndAStep) {
    const QorStartOptions options = ParseStartOptions({"--gtest_brief=1", "a.tdp", "--seed", "17", "--step=250"});
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.file, "a.tdp");
    EXPECT_EQ(options.seed, 17u);
    EXPECT_EQ(options.step, 250u);
    const QorStartOptions plain = ParseStartOptions({"b.tds", "c.tdp"});
    EXPECT_EQ(plain.file, "b.tds");
    EXPECT_FALSE(plain.seed || plain.step);
}

TEST(StartOptions, BadArgumentsNameTheArgumentAndWhatWasExpected) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"a.tdp", "--seed", "x"}, "bad value for --seed: 'x'; expected a seed from 0 to 4294967295"},
        {{"a.tdp", "--seed", "4294967296"}, "bad value for --seed: '4294967296'"},
        {{"a.tdp", "--seed", "3", "--step", "-1"}, "bad value for --step: '-1'; expected a step from 0 to 4294967295"},
        {{"a.tdp", "--seed=3", "--step="}, "bad value for --step: ''"},
        {{"a.tdp", "--seed"}, "--seed needs a value"},
        {{"a.tdp", "--step", "5"}, "--step needs --seed"},
        {{"--seed", "5"}, "--seed needs a tile assembly system"},
    };
    for (const auto& c : cases) {
        const QorStartOptions options = ParseStartOptions(c.args);
        EXPECT_NE(options.error.find(c.says), std::string::npos) << options.error;
    }
}

}  // namespace
