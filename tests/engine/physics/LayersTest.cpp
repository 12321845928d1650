/*
 * Checks the table that maps layer numbers to names and builds bit masks from names. The table is
 * static state shared by the whole process, so the fixture resets it around each test, and a log
 * capture shows which calls complain. The tests go from the fresh table, through naming, renaming
 * and resetting, to names that are refused.
 */
#include "engine/physics/Layers.h"

#include "engine/log/Log.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

class LayersTest : public ::testing::Test {
protected:
    void SetUp() override { Layers::Reset(); }
    void TearDown() override { Layers::Reset(); }
    testing::LogCapture log;
};

TEST_F(LayersTest, OnlyDefaultIsNamedAtFirst) {
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Pins"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    // Starts at 1 because layer 0 already holds "Default".
    for (int i = 1; i < Layers::kCount; ++i)
        EXPECT_EQ(Layers::LayerToName(i), "") << i;
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
}

TEST_F(LayersTest, MasksSetTheBitsOfTheNamedLayers) {
    Layers::SetName(8, "Pins");
    Layers::SetName(9, "Ground");
    Layers::SetName(31, "Top");
    EXPECT_EQ(Layers::NameToLayer("Pins"), 8);
    EXPECT_EQ(Layers::LayerToName(9), "Ground");
    EXPECT_EQ(Layers::GetMask({"Pins"}), 1u << 8);
    // An unknown name adds no bit and does not spoil the others: 256 | 512 = 768.
    EXPECT_EQ(Layers::GetMask({"Pins", "Ground", "Unknown"}), (1u << 8) | (1u << 9));
    // The unsigned 1u matters for layer 31, whose bit would be the sign bit of an int.
    EXPECT_EQ(Layers::GetMask({"Default", "Top"}), 1u | (1u << 31));
    EXPECT_EQ(Layers::GetMask({}), 0u);
    EXPECT_EQ(Layers::GetMask({"Unknown"}), 0u);
    // Renaming a layer moves its name.
    Layers::SetName(8, "Bridges");
    EXPECT_EQ(Layers::NameToLayer("Pins"), -1);
    EXPECT_EQ(Layers::GetMask({"Bridges"}), 1u << 8);
    EXPECT_TRUE(log.Lines().empty());

    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Bridges"), -1);
    EXPECT_EQ(Layers::LayerToName(0), "Default");
}

TEST_F(LayersTest, BadNamesAreRefusedWithALogLine) {
    Layers::SetName(8, "Pins");
    struct Case {
        int index;
        std::string name;
    };
    // In order: index below the range, index above it, empty name, name held by layer 8, name held
    // by layer 0.
    const Case cases[] = {{-1, "Low"}, {32, "High"}, {5, ""}, {9, "Pins"}, {3, "Default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " \"" + c.name + "\"");
        // Without this the count of 1 would include errors from earlier cases.
        log.Clear();
        Layers::SetName(c.index, c.name);
        EXPECT_EQ(log.Count(LogType::Error), 1);
    }
    // A refused call must leave the table as it was, so the earlier owners keep their names.
    EXPECT_EQ(Layers::NameToLayer("Low"), -1);
    EXPECT_EQ(Layers::NameToLayer("High"), -1);
    EXPECT_EQ(Layers::LayerToName(5), "");
    EXPECT_EQ(Layers::LayerToName(9), "");
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::NameToLayer("Pins"), 8);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    // Naming a layer again with its own name is no change and no error.
    log.Clear();
    Layers::SetName(8, "Pins");
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
} // namespace engine
