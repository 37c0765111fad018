/*
 * Tests the material-selection layer without any window. SummarizeMaterialSelection counts what
 * the document has selected, and InspectorView turns that summary and the material list into the
 * inspector's texts and flags. ApplyMaterialToSelection and the SetSelection* setters change only
 * selected material boxes and clear the saved flag. Each test builds a fresh SelectionDrawing,
 * selects objects through the document, then checks the summary, the view or the boxes.
 * ConfirmStartTemperature and ConfirmHeatSource are checked against scripted dialog answers, and
 * RebindMaterials against a list that changed under existing boxes.
 */
#include <gtest/gtest.h>

#include "../DrawingBuilder.h"
#include "preproc/model/GeometryUpdate.h"
#include "preproc/materials/MaterialSelection.h"

using namespace fento;
using namespace fento::test;
using platform::RecordingDiagnostics;

namespace {

// Fixture of one drawing: a model with three materials, one of them without values, followed by
// the reserved entries. Members are built in declaration order, so model must stay above draw,
// which is constructed with it.
struct SelectionDrawing {
    State state;
    PreprocModel model;
    DrawingBuilder draw{model};
    RecordingDiagnostics diagnostics;
    // Starts at 1 so a test can see a successful edit clear it to 0 and an empty or cancelled one
    // leave it.
    std::uint8_t projectSaved = 1;

    SelectionDrawing() {
        draw.Material("Brick", "0.6", "1.4");
        draw.Material("Concrete", "2.1", "2");
        // Empty conductivity and capacity give the case where the inspector shows the name but no
        // values.
        draw.Material("Foam", "", "");
        // Added after the three materials, as the program's saved files hold them.
        AddReservedEntries(model.Materials());
    }
    // Box n spans x from n*100 to n*100+100, so n=2 gives 200..300 and boxes of different n never
    // overlap. Hidden is stored as 1 or 0.
    TPipeObj& Box(const char* material, int n, float startTemp = 0, bool hidden = false) {
        TPipeObj& box = draw.Box({n * 100, n * 100 + 100, 0, 100, 0, 100}, material, startTemp);
        box.Hidden = hidden ? 1 : 0;
        return box;
    }
    // Summarizes the current selection anew on each call, so it must be called after the selection
    // or the boxes change.
    ObjectInspectorView View() {
        return InspectorView(SummarizeMaterialSelection(model.Document()), model.Materials());
    }
};

}  // namespace

// Each case selects on a fresh fixture and checks every counter. "Brick" and "brick" count as one
// material, and CurrentName follows the last selected object. A boundary box counts in no column,
// and heat sources and empty boxes count in neither Visible nor Hidden.
TEST(MaterialSelection, TheSummaryCountsKindsAndAgreements) {
    struct Case {
        const char* Title;
        std::function<void(SelectionDrawing&)> Select;
        int Boxes, HeatSources, Empty, Visible, Hidden;
        bool SameMaterial, SameT, SameQ;
        const char* Current;
    };
    const Case cases[] = {
        {"nothing", [](SelectionDrawing&) {}, 0, 0, 0, 0, 0, true, true, true, ""},
        {"two equal boxes",
         [](SelectionDrawing& d) { d.model.Document().Select(d.Box("Brick", 0, 20)), d.model.Document().Select(d.Box("brick", 1, 20)); },
         2, 0, 0, 2, 0, true, true, true, "brick"},
        {"different materials and temperatures, one hidden",
         [](SelectionDrawing& d) {
             d.model.Document().Select(d.Box("Brick", 0, 20));
             d.model.Document().Select(d.Box("Concrete", 1, 5, true));
         },
         2, 0, 0, 1, 1, false, false, true, "Concrete"},
        {"heat sources with different power, an empty box and a boundary box",
         [](SelectionDrawing& d) {
             d.model.Document().Select(d.draw.HeatSource({0, 10, 0, 10, 0, 10}, 5));
             d.model.Document().Select(d.Box("EMPTY BOX (FENTO)", 2));
             // The boundary box is selected but shows up in none of the expected counts.
             d.model.Document().Select(d.draw.BC({0, 10, 0, 10, 0, 10}, 1));
             d.model.Document().Select(d.draw.HeatSource({20, 30, 0, 10, 0, 10}, 7));
         },
         0, 2, 1, 0, 0, true, true, false, "HEAT SOURCE (FENTO)"},
    };
    // A new SelectionDrawing per case keeps one case's selection out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        SelectionDrawing d;
        c.Select(d);
        const MaterialSelectionSummary s = SummarizeMaterialSelection(d.model.Document());
        EXPECT_EQ(s.Boxes, c.Boxes);
        EXPECT_EQ(s.HeatSources, c.HeatSources);
        EXPECT_EQ(s.EmptyBoxes, c.Empty);
        EXPECT_EQ(s.Visible, c.Visible);
        EXPECT_EQ(s.Hidden, c.Hidden);
        EXPECT_EQ(s.SameMaterial, c.SameMaterial);
        EXPECT_EQ(s.SameT, c.SameT);
        EXPECT_EQ(s.SameQ, c.SameQ);
        EXPECT_EQ(s.CurrentName, c.Current);
        // Total covers boxes and heat sources only, so the empty box in the last case is left out
        // of it.
        EXPECT_EQ(s.Total(), c.Boxes + c.HeatSources);
    }
}

// Checks the texts and flags InspectorView derives. A mix of visible and hidden boxes grays the
// visibility box and shows "(n visible)". A name missing from the list is prefixed "INVALID:" with
// " Not ok!" values. Heat sources alone hide the material panel, and more than one heat source
// puts their count in the heat-source caption.
TEST(MaterialSelection, TheInspectorShowsTheSummary) {
    struct Case {
        const char* Title;
        std::function<void(SelectionDrawing&)> Select;
        const char *Caption, *PanelCaption, *MatLab, *LambX, *Cap, *NumStr, *HSCaption;
        bool Panel, Values, HSPanel, Grayed, Checked;
    };
    const Case cases[] = {
        {"empty", [](SelectionDrawing&) {}, "Object inspector", "Material:", "", "", "", "", "Heat source",
         false, false, false, false, false},
        {"one box",
         [](SelectionDrawing& d) { d.model.Document().Select(d.Box("Brick", 0)); },
         "Object inspector  (1 marked)", "Material:", "\"Brick\"", "0.6 W/(m·K)", "1.4 MJ/(m³·K)", "",
         "Heat source", true, true, false, false, true},
        {"two boxes of one material",
         [](SelectionDrawing& d) { d.model.Document().Select(d.Box("Brick", 0)), d.model.Document().Select(d.Box("Brick", 1)); },
         "Object inspector  (2 marked)", "Materials (2 rectangles marked):", "\"Brick\"", "0.6 W/(m·K)",
         "1.4 MJ/(m³·K)", "", "Heat source", true, true, false, false, true},
        {"three boxes, one hidden, different materials",
         [](SelectionDrawing& d) {
             d.model.Document().Select(d.Box("Brick", 0));
             d.model.Document().Select(d.Box("Concrete", 1, 0, true));
             d.model.Document().Select(d.Box("Brick", 2));
         },
         "Object inspector  (3 marked)", "Materials (3 rectangles marked):", "Different materials", "", "",
         "(2 visible)", "Heat source", true, false, false, true, false},
        {"a hidden box of a material without values",
         [](SelectionDrawing& d) { d.model.Document().Select(d.Box("Foam", 0, 0, true)); },
         "Object inspector  (1 marked)", "Material:", "\"Foam\"", "", "", "", "Heat source", true, false, false,
         false, false},
        {"a box whose material is not in the list",
         [](SelectionDrawing& d) {
             TPipeObj& box = d.Box("Brick", 0);
             // Renaming after creation leaves the box with a name the material list does not hold.
             box.Name.SetText("Granite");
             d.model.Document().Select(box);
         },
         "Object inspector  (1 marked)", "Material:", "INVALID: \"Granite\"", " Not ok!", " Not ok!", "",
         "Heat source", true, true, false, false, true},
        {"one heat source",
         [](SelectionDrawing& d) { d.model.Document().Select(d.draw.HeatSource({0, 10, 0, 10, 0, 10}, 5)); },
         "Object inspector  (1 marked)", "Material:", "\"HEAT SOURCE (FENTO)\"", "", "", "", "Heat source", false,
         false, true, false, true},
        {"a box and three heat sources",
         [](SelectionDrawing& d) {
             d.model.Document().Select(d.Box("Brick", 0));
             for (int n = 0; n < 3; ++n) d.model.Document().Select(d.draw.HeatSource({0, 10, 0, 10, 0, 10}, 5));
         },
         "Object inspector  (4 marked)", "Material:", "\"HEAT SOURCE (FENTO)\"", "", "", "",
         "Heat sources (3 marked):", true, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        SelectionDrawing d;
        c.Select(d);
        const ObjectInspectorView v = d.View();
        EXPECT_EQ(v.Caption, c.Caption);
        EXPECT_EQ(v.MaterialPanelVisible, c.Panel);
        EXPECT_EQ(v.MaterialPanelCaption, c.PanelCaption);
        EXPECT_EQ(v.MatLab, c.MatLab);
        EXPECT_EQ(v.ValuesVisible, c.Values);
        // The value texts matter only when the values are shown.
        if (c.Values) {
            EXPECT_EQ(v.MyLambX, c.LambX);
            EXPECT_EQ(v.MyCap, c.Cap);
        }
        EXPECT_EQ(v.HSPanelVisible, c.HSPanel);
        EXPECT_EQ(v.HSPanelCaption, c.HSCaption);
        // The count text is expected visible exactly when the case gives it a non-empty text.
        EXPECT_EQ(v.NumStrVisible, c.NumStr[0] != 0);
        EXPECT_EQ(v.NumStr, c.NumStr);
        EXPECT_EQ(v.VisBoxThreeStates, c.Grayed);
        EXPECT_EQ(v.VisBoxChecked, c.Checked);
    }
}

// Differing temperatures or powers prefix the labels with "(objects different)". Q then shows 6,
// the power of the last selected heat source, and a single box restores the plain labels.
TEST(MaterialSelection, TheInspectorTellsDifferentTemperaturesAndPowers) {
    SelectionDrawing d;
    d.model.Document().Select(d.Box("Brick", 0, 20));
    d.model.Document().Select(d.Box("Brick", 1, 25));
    d.model.Document().Select(d.draw.HeatSource({0, 10, 0, 10, 0, 10}, 5));
    d.model.Document().Select(d.draw.HeatSource({0, 10, 0, 10, 0, 10}, 6));
    ObjectInspectorView v = d.View();
    EXPECT_EQ(v.TLab, "(objects different) T=");
    EXPECT_EQ(v.QLab, "(objects different) Q=");
    EXPECT_FLOAT_EQ(v.Q, 6);
    d.model.Document().ClearSelection();
    d.model.Document().Select(d.Box("Brick", 2, 20));
    v = d.View();
    EXPECT_EQ(v.TLab, "Initial temperature T=");
    EXPECT_EQ(v.QLab, "Q (W)=");
    EXPECT_FLOAT_EQ(v.Ti, 20);
}

// The boundary box is selected too, but the question counts only the two material boxes. Cancel
// leaves names and the saved flag alone. Yes renames and rebinds both boxes, clears the saved flag
// and marks the geometry out of date.
TEST(MaterialSelection, ApplyingAMaterialChangesTheSelectedBoxesAndTheExport) {
    SelectionDrawing d;
    TPipeObj& a = d.Box("Concrete", 0);
    TPipeObj& b = d.Box("Foam", 1);
    TPipeObj& untouched = d.Box("Concrete", 2);
    d.model.Document().Select(a);
    d.model.Document().Select(b);
    d.model.Document().Select(d.draw.BC({0, 10, 0, 10, 0, 10}, 1));
    const int brick = d.model.Materials().IndexOfText("Brick");

    // Different materials: the question first; Cancel changes nothing.
    d.diagnostics.ScriptedAnswers = {platform::ButtonCancel};
    EXPECT_EQ(ApplyMaterialToSelection(d.model, brick, d.projectSaved, d.diagnostics), SelectionEditResult::Cancelled);
    // Exactly one question so far: the one answered with Cancel.
    ASSERT_EQ(d.diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(d.diagnostics.Boxes[0].Text,
              "Apply same material \"Brick\" for all 2 marked (currently different) materials?");
    EXPECT_EQ(a.Name.Text(), "Concrete");
    EXPECT_EQ(d.projectSaved, 1);

    d.diagnostics.ScriptedAnswers = {platform::ButtonYes};
    EXPECT_EQ(ApplyMaterialToSelection(d.model, brick, d.projectSaved, d.diagnostics), SelectionEditResult::Changed);
    for (TPipeObj* box : {&a, &b}) {
        EXPECT_EQ(box->Name.Text(), "Brick");
        EXPECT_EQ(box->MaterialIndex, brick);
    }
    EXPECT_EQ(untouched.Name.Text(), "Concrete");
    EXPECT_EQ(d.projectSaved, 0);
    EXPECT_FALSE(d.model.GeometryUpToDate());
    const ObjectInspectorView v = d.View();
    EXPECT_EQ(v.MaterialPanelCaption, "Materials (2 rectangles marked):");
    EXPECT_EQ(v.MyLambX, "0.6 W/(m·K)");

    // Boxes of one material now: no question.
    EXPECT_EQ(ApplyMaterialToSelection(d.model, d.model.Materials().IndexOfText("Concrete"), d.projectSaved,
                                      d.diagnostics),
              SelectionEditResult::Changed);
    // Still two boxes: a selection of one material applies without asking.
    EXPECT_EQ(d.diagnostics.Boxes.size(), 2u);
    EXPECT_EQ(ApplyMaterialToSelection(d.model, brick, d.projectSaved, d.diagnostics), SelectionEditResult::Changed);

    // The export takes the applied material.
    d.model.Document().ClearSelection();
    // The exported text must carry the applied name and no longer the replaced one.
    const GeometryUpdateResult result = UpdateGeometry(d.model, d.state, d.diagnostics, true);
    ASSERT_TRUE(result.TextWritten);
    EXPECT_NE(result.Text.find("Brick"), std::string::npos);
    EXPECT_EQ(result.Text.find("Foam"), std::string::npos);

    d.model.Document().ClearSelection();
    // With nothing selected the call reports Empty.
    EXPECT_EQ(ApplyMaterialToSelection(d.model, brick, d.projectSaved, d.diagnostics), SelectionEditResult::Empty);
}

// Only the selected box takes the hidden flag, temperature and power. The unselected box of the
// same material keeps its values.
TEST(MaterialSelection, TheInspectorsSettersChangeOnlySelectedMaterialBoxes) {
    SelectionDrawing d;
    TPipeObj& a = d.Box("Brick", 0);
    TPipeObj& other = d.Box("Brick", 1);
    d.model.Document().Select(a);
    EXPECT_EQ(SetSelectionHidden(d.model, true, d.projectSaved), SelectionEditResult::Changed);
    EXPECT_EQ(SetSelectionStartTemperature(d.model, 21.5f, d.projectSaved), SelectionEditResult::Changed);
    EXPECT_EQ(SetSelectionHeatSource(d.model, 40, d.projectSaved), SelectionEditResult::Changed);
    EXPECT_EQ(a.Hidden, 1);
    EXPECT_FLOAT_EQ(a.StartTemp, 21.5f);
    EXPECT_FLOAT_EQ(a.HeatSource, 40);
    EXPECT_EQ(other.Hidden, 0);
    EXPECT_FLOAT_EQ(other.StartTemp, 0);
    EXPECT_EQ(d.projectSaved, 0);
    d.model.Document().ClearSelection();
    d.projectSaved = 1;
    EXPECT_EQ(SetSelectionHidden(d.model, false, d.projectSaved), SelectionEditResult::Empty);
    // An empty selection changes nothing, so the saved flag stays 1.
    EXPECT_EQ(d.projectSaved, 1);
}

// Start temperature asks from one rectangle on and names the count only above one. Heat source
// asks only from two areas on, and a count of 0 asks nothing.
TEST(MaterialSelection, ApplyButtonsAskAsTheCountsSay) {
    struct Case {
        bool HeatSource;
        int Count;
        const char* Question;  // empty: none
    };
    const Case cases[] = {
        {false, 0, ""},
        {false, 1, "Are you sure you want to initialize the temperature field?"},
        {false, 3,
         "Are you sure you want to initialize the temperature field? This will apply to the 3 currently selected "
         "material rectangles."},
        {true, 1, ""},
        {true, 2, "This will apply to the 2 currently selected heat source areas. Continue?"},
    };
    for (const Case& c : cases) {
        for (const platform::Button answer : {platform::ButtonYes, platform::ButtonCancel}) {
            // A fresh recorder per answer, so Boxes holds only this call's question.
            RecordingDiagnostics diagnostics;
            diagnostics.ScriptedAnswers = {answer};
            const bool goOn = c.HeatSource ? ConfirmHeatSource(c.Count, diagnostics)
                                           : ConfirmStartTemperature(c.Count, diagnostics);
            const bool asked = c.Question[0] != 0;
            ASSERT_EQ(diagnostics.Boxes.size(), asked ? 1u : 0u) << c.Question;
            if (asked) EXPECT_EQ(diagnostics.Boxes[0].Text, c.Question);
            // Without a question the call goes on whatever answer was scripted.
            EXPECT_EQ(goOn, !asked || answer == platform::ButtonYes);
        }
    }
}

// Foam is removed and a new entry added, then RebindMaterials looks each box's name up again. The
// test expects 1 with one of the two boxes left unbound.
TEST(MaterialSelection, RebindingFollowsNamesAfterTheListChanged) {
    SelectionDrawing d;
    TPipeObj& brick = d.Box("Brick", 0);
    TPipeObj& foam = d.Box("Foam", 1);
    d.model.Materials().Remove(d.model.Materials().IndexOfText("Foam"));
    d.model.Materials().Add(MakeMaterialRecord("Aerated concrete", "0.2", "0.2", "0.5", 0));
    EXPECT_EQ(RebindMaterials(d.model.Document().Content(), d.model.Materials()), 1);
    EXPECT_EQ(brick.MaterialIndex, d.model.Materials().IndexOfText("Brick"));
    EXPECT_EQ(d.model.Materials()[brick.MaterialIndex].Name.Text(), "Brick");
    EXPECT_EQ(foam.MaterialIndex, -1);
}
