// The growth-model seam: the registry lists the abstract-TAM model and makes
// it for every new space, a space grows through the model it is given (the
// same run, call for call), and a replayed step is applied from its record
// without asking the model.
#include "AssemblyText.h"
#include "GrowthModels.h"
#include "TestEnvironment.h"
#include "TileSetFormat.h"
#include "TileSpace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Checks that growth decisions run through a replaceable model object and that recorded steps
// bypass it. A wrapper model counts each call and passes it on to the registry's "aTAM" model, so
// a space using it should grow exactly as one with its default model. The tests load the
// Sierpinski example with a fixed random seed, grow it, and compare call counts and a text dump of
// the step history. The wrapper has to be installed before the assembly is read, because placing
// the seed already calls the model.
std::string ReadExample(const std::string& name) {
    std::ifstream in(std::string(QOR_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Hands every call on to the registry's abstract-TAM model and counts it.
class QorCountingGrowth final : public QorGrowthModel {
public:
    std::string_view Name() const override { return "counting"; }
    const QorFitList* FittingTileTypes(QorTileSpace& space, const Location& location) override {
        ++fitQueries_;
        return inner_->FittingTileTypes(space, location);
    }
    void MarkFrontierAround(QorTileSpace& space, const Location& placed) override {
        ++placements_;
        inner_->MarkFrontierAround(space, placed);
    }
    void RecomputeAround(QorTileSpace& space, const Location& removed) override {
        ++removals_;
        inner_->RecomputeAround(space, removed);
    }
    bool ChooseAttachments(QorTileSpace& space, bool singleTile) override {
        ++choices_;
        return inner_->ChooseAttachments(space, singleTile);
    }
    void TemperatureChanged(QorTileSpace& space) override {
        ++temperatureChanges_;
        inner_->TemperatureChanged(space);
    }

    // Lets a test count one phase alone, such as a temperature change or a replay, without the
    // calls made while loading and growing.
    void ResetCounts() { fitQueries_ = placements_ = removals_ = choices_ = temperatureChanges_ = 0; }

    int fitQueries_ = 0;
    int placements_ = 0;
    int removals_ = 0;
    int choices_ = 0;
    int temperatureChanges_ = 0;

private:
    std::unique_ptr<QorGrowthModel> inner_ = QorGrowthModels::Make("aTAM");
};

// Every step's recorded changes and temperature, as text.
std::string HistoryText(const QorTileSpace& space) {
    std::string text;
    for (uint32_t step = 0; step <= space.CurrentStep(); ++step) {
        text += "step " + std::to_string(step) + " t" + std::to_string(space.History().Temperature(step)) + ":";
        for (size_t i = 0; i < space.ChangeCount(step); ++i) {
            const QorCellChange c = *space.ChangeAt(step, i);
            text += " " + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.oldValue) + ">" +
                    std::to_string(c.newValue);
        }
        text += "\n";
    }
    return text;
}

class GrowthModelTest : public ::testing::Test {
protected:
    // The Sierpinski example loaded onto the space with the generator seeded.
    void LoadSierpinski(QorTileSpace& space, uint32_t seed) {
        ReadTileSetText(space.TileSet(), ReadExample("sierpinski.tds"));
        // The generator belongs to the fixture and is shared by every space in a test, so it is
        // reseeded on each load. Two runs match only if one finishes growing before the other is
        // loaded.
        env.random.SeedRandom(seed, false);
        ReadAssemblyText(space, ReadExample("sierpinski.tdp"));
    }
    static void Grow(QorTileSpace& space, int steps) {
        for (int i = 0; i < steps; ++i) ASSERT_TRUE(space.AdvanceOneStep()) << "step " << i;
    }

    QorTestEnvironment env;
};

TEST_F(GrowthModelTest, TheRegistryListsTheAbstractTamModelFirstAndMakesIt) {
    const auto models = QorGrowthModels::All();
    ASSERT_FALSE(models.empty());
    EXPECT_EQ(models[0].name, "aTAM");
    std::set<std::string_view> names;
    for (const QorGrowthModelEntry& entry : models) {
        // insert returns false in second for a name already in the set, which exposes a duplicate
        // entry.
        EXPECT_TRUE(names.insert(entry.name).second) << "listed twice: " << entry.name;
        EXPECT_FALSE(entry.description.empty()) << entry.name;
        const auto model = QorGrowthModels::Make(entry.name);
        ASSERT_NE(model, nullptr) << entry.name;
        // The name listed in the registry and the one the model reports must agree.
        EXPECT_EQ(model->Name(), entry.name);
    }
    EXPECT_EQ(QorGrowthModels::Make("no such model"), nullptr);
    EXPECT_EQ(QorGrowthModels::MakeDefault()->Name(), "aTAM");

    QorTileSpace space(QorDimension::Two);
    EXPECT_EQ(space.GrowthModel().Name(), "aTAM");
    space.SetGrowthModel(nullptr);
    EXPECT_EQ(space.GrowthModel().Name(), "aTAM") << "a null model is ignored";
}

TEST_F(GrowthModelTest, ASpaceGrowsThroughTheModelItIsGiven) {
    constexpr int kSteps = 300;
    QorTileSpace plain(QorDimension::Two);
    LoadSierpinski(plain, 5);
    Grow(plain, kSteps);

    QorTileSpace space(QorDimension::Two);
    auto counting = std::make_unique<QorCountingGrowth>();
    // Taken before the move, since the pointer is null afterwards. The reference stays valid while
    // the space keeps this model.
    QorCountingGrowth& model = *counting;
    space.SetGrowthModel(std::move(counting));
    EXPECT_EQ(space.GrowthModel().Name(), "counting");
    LoadSierpinski(space, 5);
    Grow(space, kSteps);

    EXPECT_EQ(HistoryText(space), HistoryText(plain)) << "the same run, draw for draw";
    EXPECT_EQ(model.choices_, kSteps) << "one choice per new step";
    // The equality holds only because no tile was removed, which the next check confirms.
    EXPECT_EQ(model.placements_, space.TileCount()) << "frontier upkeep after every tile, the seed's too";
    EXPECT_EQ(model.removals_, 0);

    // The space's fit query is the model's.
    model.ResetCounts();
    // Equal histories give both spaces the same frontier, so this location can be queried in the
    // plain space too.
    const Location at = space.Frontier().Nth(0);
    const QorFitList* fits = space.FittingTileTypes(at);
    EXPECT_EQ(model.fitQueries_, 1);
    ASSERT_NE(fits, nullptr);
    ASSERT_NE(plain.FittingTileTypes(at), nullptr);
    EXPECT_EQ(*fits, *plain.FittingTileTypes(at));

    // A higher temperature goes through the model (which drops its cached
    // fits) and melts tiles off, each removal followed by the model's upkeep.
    ASSERT_FALSE(space.TileSet().FitCache().empty());
    model.ResetCounts();
    ASSERT_TRUE(space.ChangeTemperature(3));
    EXPECT_EQ(model.temperatureChanges_, 1);
    EXPECT_GT(model.removals_, 0);
    // The temperature change takes a step of its own: 300 growth steps plus one gives 301.
    EXPECT_EQ(space.CurrentStep(), uint32_t(kSteps + 1));
    EXPECT_TRUE(space.TileSet().FitCache().empty());
}

TEST_F(GrowthModelTest, ARecordedStepIsReplayedWithoutTheModelAndANewOneAsksIt) {
    QorTileSpace space(QorDimension::Two);
    auto counting = std::make_unique<QorCountingGrowth>();
    QorCountingGrowth& model = *counting;
    space.SetGrowthModel(std::move(counting));
    LoadSierpinski(space, 11);
    Grow(space, 120);
    const std::string grown = HistoryText(space);
    const int32_t tiles = space.TileCount();

    // Goes back from step 120 to step 80, leaving 40 recorded steps ahead to replay.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(space.UndoOneStep());
    // Reset after undoing, so that only calls made during the replay are counted.
    model.ResetCounts();
    Grow(space, 40);
    EXPECT_TRUE(space.IsReplay());
    EXPECT_EQ(model.choices_, 0);
    EXPECT_EQ(model.placements_, 0);
    EXPECT_EQ(model.fitQueries_, 0);
    EXPECT_EQ(space.TileCount(), tiles);
    EXPECT_EQ(HistoryText(space), grown) << "the replay applies the records as they were";

    // Step 121 has no record, so replay ends and the model is asked once.
    Grow(space, 1);
    EXPECT_FALSE(space.IsReplay());
    EXPECT_EQ(model.choices_, 1);
    EXPECT_EQ(space.TileCount(), tiles + 1);
}

}  // namespace
