/*
 * Tests calibration helpers against the SettingsTest fixture's instrument, inst. The cases cover
 * the live-data check, calibration grid rows, voltage text, span and zero selections, and the text
 * of adjustment results. Tests change inst through SetGasEnabled and SetCommFlags before each
 * check.
 */
#include "settings/calibration_model.h"

#include "settings_fixture.h"

TEST_F(SettingsTest, CalibrationGridWithAndWithoutLink)
{
    // Of these pairs, only first argument 2 with second argument -1 gives true.
    EXPECT_FALSE(LiveDataAtHand(0, -1));
    EXPECT_FALSE(LiveDataAtHand(1, -1));
    EXPECT_FALSE(LiveDataAtHand(2, 0));
    EXPECT_TRUE(LiveDataAtHand(2, -1));

    // Only gas 0 gets settings; gas 1 keeps its default, empty values.
    std::array<GasSetting, 2> current{};
    current[0].Name = "CO";
    current[0].Unit = "ppm";
    current[0].FullScale = 500;
    inst.SetGasEnabled(1, false);

    // With true, labels and auto-calibration values come from inst. The values are formatted to
    // one decimal, and the disabled gas 1 comes back neither ticked nor enabled.
    auto rows = BuildCalGrid(inst, true, current);
    EXPECT_EQ(rows[0].label, "H2S(30ppm)");
    EXPECT_EQ(rows[0].autoCal, "25.0");
    EXPECT_TRUE(rows[0].ticked && rows[0].gasEnabled);
    EXPECT_FALSE(rows[1].ticked || rows[1].gasEnabled);
    EXPECT_EQ(rows[1].autoCal, "20.9");

    // With false, labels come from current: "CO(500ppm)", and the empty gas 1 gives "----(---)".
    // Every auto-calibration value becomes "-----".
    rows = BuildCalGrid(inst, false, current);
    EXPECT_EQ(rows[0].label, "CO(500ppm)");
    EXPECT_EQ(rows[1].label, "----(---)");
    EXPECT_EQ(rows[0].autoCal, "-----");
    EXPECT_EQ(rows[1].autoCal, "-----");
    EXPECT_TRUE(rows[0].ticked); // ticks follow the instrument either way
}

TEST(CalibrationTexts, Volts)
{
    // The integer is read as thousandths of a volt: 1234 gives "1.234V" and 5 gives "0.005V".
    // VoltText pads a double to three decimals.
    EXPECT_EQ(AnalogVoltText(1234), "1.234V");
    EXPECT_EQ(AnalogVoltText(0), "0.000V");
    EXPECT_EQ(AnalogVoltText(5), "0.005V");
    EXPECT_EQ(VoltText(3.6), "3.600V");
}

TEST_F(SettingsTest, SpanSelectionTable)
{
    struct Case {
        bool tick0, tick1, enabled0, enabled1;
        const char* selection;
    };
    // One character per gas, '1' only when that gas is both ticked and enabled.
    const Case cases[] = {
        {false, true, true, true, "01"},
        {true, false, true, true, "10"},
        {true, true, true, true, "11"},
        {false, false, true, true, "00"},
        {true, true, false, false, "00"}, // ticked but disabled counts as not ticked
        {true, true, true, false, "10"},
    };
    for (const Case& c : cases) {
        inst.SetGasEnabled(0, c.enabled0);
        inst.SetGasEnabled(1, c.enabled1);
        EXPECT_EQ(SelectionText(SpanSelection(inst, {c.tick0, c.tick1})), c.selection);
    }
    // The zero selection is "11" whatever the ticks or enabled flags are.
    EXPECT_EQ(SelectionText(ZeroSelection()), "11");
}

// One line per requested gas known to be enabled; with none known (no
// information read over this connection, or no gas enabled) the result
// once, without a gas name: never an empty box.
TEST_F(SettingsTest, AdjustmentResultLines)
{
    struct Case {
        const char* name;
        bool informationRead, enabled1;
        std::array<bool, 2> requested, succeeded;
        // A reading of -101 prints "-----", and 20.94 prints "20.9". Readings show only on failed
        // lines, with the value in parentheses; complete lines have the gas name and two spaces.
        std::array<float, 2> live;
        const char* text;
    } cases[] = {
        {"both", true, true, {true, true}, {true, false}, {1.0f, 20.94f},
         "H2S  Adjustment Complete.\r\nOXY(20.9) Failed\r\n"},
        {"gas 2 only", true, true, {false, true}, {false, true}, {0, 0}, "OXY  Adjustment Complete.\r\n"},
        {"no reading", true, true, {true, false}, {false, false}, {-101, 0}, "H2S(-----) Failed\r\n"},
        {"gas 2 disabled", true, false, {true, true}, {true, false}, {0, 0}, "H2S  Adjustment Complete.\r\n"},
        {"not read, done", false, true, {true, true}, {true, true}, {0, 0}, "Adjustment Complete.\r\n"},
        {"not read, one failed", false, true, {true, true}, {true, false}, {0, 0}, "Failed\r\n"},
        {"not read, gas 1 requested", false, true, {true, false}, {true, false}, {0, 0}, "Adjustment Complete.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 marks the information as read and 0 as not read, which switches between per-gas lines
        // and a single line without a name.
        inst.SetCommFlags(c.informationRead ? -1 : 0);
        inst.SetGasEnabled(1, c.enabled1);
        EXPECT_EQ(AdjustmentResultText(inst, c.requested, c.succeeded, c.live), c.text);
    }
}
