/*
 * GoogleTest cases for saving and opening project files, for importing material boxes from a file
 * into an open drawing, and for the version and range checks made while loading. The Program
 * helper builds a known drawing; Bytes() serializes its whole state with ProjectFileBytes. That
 * snapshot is taken before a load, so a refused load can be shown to leave the bytes unchanged,
 * and taken again after a load, so a read-then-write can be compared byte for byte with the file
 * on disk. Files are written to and read from the scratch folder with Put and Read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "../../ScratchFolder.h"
#include "../DrawingBuilder.h"
#include "preproc/drawing/DrawingStreamReader.h"
#include "preproc/model/GeometryUpdate.h"
#include "preproc/materials/MaterialFile.h"
#include "preproc/model/NumMeshCheck.h"
#include "preproc/project/ProjectFile.h"
#include "shell/problemfiles/ProblemFileNames.h"

using namespace fento;
using namespace fento::test;

namespace {

// A program with a small drawing: two material boxes and a boundary-condition box.
struct Program {
    // Each member is passed to the load and save calls, so all project content read from a file
    // lands in these four objects.
    State state;
    PreprocModel model;
    ProjectSettingsHost host;
    platform::RecordingDiagnostics diagnostics;

    // Box n spans x from 100n to 100n+100, y from 0 to 200 and z from 0 to 300, and is Concrete
    // for even n and Brick for odd n. For example, boxes = 2 gives Concrete on 0..100 and Brick on
    // 100..200. One boundary-condition box is always added over the first slot.
    explicit Program(int boxes = 2) {
        DrawingBuilder d(model);
        d.Material("Brick");
        d.Material("Concrete");
        for (int n = 0; n < boxes; ++n)
            d.Box({100 * n, 100 * n + 100, 0, 200, 0, 300}, n % 2 ? "Brick" : "Concrete", 10);
        d.BC({0, 100, 0, 200, 0, 300}, 2, {1, 0, 0, 0, 0, 0});
        state.Flags.DrawingHasObjects = 1;
    }
    // Passing false serializes the whole project; passing true gives only the drawing stream, as
    // the MORVA test compares against WriteDrawingStream.
    std::string Bytes() { return ProjectFileBytes(state, model, host, false); }
    // Only TPipeObj objects are counted, so the boundary-condition box is left out and a default
    // Program gives 2.
    int MaterialBoxCount() const {
        int count = 0;
        model.Document().Content().ForEachObject([&](TcdObject& object) {
            count += dynamic_cast<TPipeObj*>(&object) != nullptr;
        });
        return count;
    }
};

class ProjectFile : public fento::testing::ScratchFolder {};

}  // namespace

TEST_F(ProjectFile, SavedProjectOpensWithItsDrawingAndSettings) {
    Program saved;
    saved.state.Solver.RelaxationCoeff = 1.7f;
    saved.state.Problem.BCTypeDefs[2].Value = 21;
    saved.state.Problem.RecordColumnCount = 2;
    saved.state.Problem.RecordColumns[2].Kind = RecordKindFlowList;
    saved.state.Problem.RecordColumns[2].SurfaceText = "1-2";
    saved.model.Settings().CellsInAllDir = 17;
    ProjectWindowSettings windows;
    // The comma operator sets three fields in one statement.
    windows.RecordingOn = true, windows.Notes = "north wall", windows.ProbePoint = {1, 2, 3};
    saved.host.ApplyWindowSettings(windows);
    const auto path = folder / "wall.q7p";
    ASSERT_TRUE(SaveProjectFile(path, saved.state, saved.model, saved.host, saved.diagnostics));
    // Saving a .q7p reports the file version as a status text, and the same text is expected again
    // after loading.
    EXPECT_EQ(saved.diagnostics.StatusTexts, std::vector<std::string>{" File version=3921"});

    // Starting from no material boxes, with ProjectSaved cleared, shows that the two boxes come
    // from the file and that loading sets the saved flag.
    Program opened(0);
    opened.state.Flags.ProjectSaved = 0;
    ASSERT_EQ(LoadProjectFile(path, opened.state, opened.model, opened.host, opened.diagnostics),
              ProjectLoadResult::Loaded);
    EXPECT_EQ(opened.MaterialBoxCount(), 2);
    EXPECT_FLOAT_EQ(opened.state.Solver.RelaxationCoeff, 1.7f);
    EXPECT_DOUBLE_EQ(opened.state.Problem.BCTypeDefs[2].Value, 21);
    EXPECT_EQ(opened.state.Problem.RecordColumns[2].SurfaceText, "1-2");
    EXPECT_EQ(opened.model.Settings().CellsInAllDir, 17);
    EXPECT_EQ(opened.host.WindowSettings(), windows);
    EXPECT_TRUE(opened.state.Flags.ProjectSaved);
    EXPECT_EQ(opened.diagnostics.StatusTexts.back(), " File version=3921");
    // Read and written again, the project is the same file.
    EXPECT_EQ(opened.Bytes(), Read(path));
}

// Refused files leave the drawing and the settings as they were.
TEST_F(ProjectFile, RefusedFilesChangeNothing) {
    Program other;
    other.state.Solver.RelaxationCoeff = 1.2f;
    // The reference project has a non-default relaxation, so a load that took anything from the
    // damaged copies would show up in the target's bytes.
    const std::string valid = other.Bytes();
    std::string newer = valid;
    newer[11] = 7;  // the top byte of the application version: 7.x
    std::string pastTheEnd = valid;  // the layer count of the drawing stream
    {
        // The reader walks the drawing stream up to the layer count: the header, then a creator
        // table skipped by its 32-bit length, then a 16-bit count of 2-byte counters.
        platform::BinaryReader reader(valid);
        ReadDrawingHeader(reader);
        reader.Skip(static_cast<std::size_t>(reader.ReadI32()));  // creator table
        reader.Skip(2 * std::size_t{reader.ReadU16()});            // counters
        // Only those four bytes change, so every other part of the file stays valid.
        pastTheEnd.replace(reader.Position(), 4, "\xFF\xFF\xFF\x0F");
    }
    // A transient run towards a stop time that is no number would never end.
    const auto withStopTime = [&](double stopTime) {
        Program program;
        program.state.Solver.StopTime = stopTime;
        return program.Bytes();
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"nan-stop.q7p", withStopTime(std::numeric_limits<double>::quiet_NaN())},
        {"infinite-stop.q7p", withStopTime(-std::numeric_limits<double>::infinity())},
        {"absurd-stop.q7p", withStopTime(1e30)},
        {"empty.q7p", ""},
        {"text.Q7P", "% \\VERSION 6.03 (internal info)\r\n4\r\n2 12 6 2\r\n"},
        {"cut.q7p", valid.substr(0, valid.size() - 40)},
        {"drawing-only.q7p", ProjectFileBytes(other.state, other.model, other.host, true)},
        {"count.q7p", pastTheEnd},
        {"newer.q7p", newer},
    };
    // Every bad file must return Refused, show at least one box and leave the target's bytes
    // exactly as they were before; the case name labels any failure.
    for (const auto& c : cases) {
        Program program;
        const std::string before = program.Bytes();
        EXPECT_EQ(LoadProjectFile(Put(c.name, c.bytes), program.state, program.model, program.host,
                                  program.diagnostics),
                  ProjectLoadResult::Refused)
            << c.name;
        EXPECT_FALSE(program.diagnostics.Boxes.empty()) << c.name;
        EXPECT_EQ(program.Bytes(), before) << c.name;
    }
    // A path that does not exist is refused in the same way.
    Program program;
    EXPECT_EQ(LoadProjectFile(folder / "missing.q7p", program.state, program.model, program.host,
                              program.diagnostics),
              ProjectLoadResult::Refused);
}

// Flipped, overwritten and cut bytes: the project is read whole or refused, never half.
TEST_F(ProjectFile, DamagedProjectsLoadCleanlyOrAreRefused) {
    // Three boxes and non-empty notes give the random edits more data to land on.
    Program source(3);
    source.host.ApplyWindowSettings({.Notes = "notes"});
    const std::string valid = source.Bytes();
    // The fixed seed makes all 800 trials repeatable.
    std::mt19937 random(7);
    const auto path = folder / "damaged.q7p";
    int refused = 0;
    for (int trial = 0; trial < 800; ++trial) {
        std::string bytes = valid;
        // One to three edits are made per trial; the loop stops once the bytes are empty, since
        // random() % bytes.size() would then divide by zero.
        for (int edit = 0, edits = 1 + static_cast<int>(random() % 3); edit < edits && !bytes.empty(); ++edit) {
            const std::size_t at = random() % bytes.size();
            // Case 0 flips one bit, case 1 sets the byte to 0xFF or 0x00, case 2 erases 1 to 6
            // bytes, and the default truncates the data at the chosen position.
            switch (random() % 4) {
            case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1u << (random() % 8))); break;
            case 1: bytes[at] = static_cast<char>(random() % 2 ? 0xFF : 0x00); break;
            case 2: bytes.erase(at, 1 + random() % 6); break;
            default: bytes.resize(at); break;
            }
        }
        Put("damaged.q7p", bytes);
        // The target has one box while the source has three, so a partly applied load would change
        // its bytes.
        Program program(1);
        const std::string before = program.Bytes();
        // A Loaded result is accepted without further checks; only a refusal must leave the state
        // untouched.
        if (LoadProjectFile(path, program.state, program.model, program.host, program.diagnostics) ==
            ProjectLoadResult::Refused) {
            ++refused;
            ASSERT_EQ(program.Bytes(), before) << trial;
        }
    }
    // At least one refusal is required, so the unchanged-state check actually runs.
    EXPECT_GT(refused, 0);
}

// A MORVA drawing is the drawing stream alone, also under a lower-case name, and reads back
// with its objects and layers; the boxes get 0..50 along the hidden axis.
TEST_F(ProjectFile, MorvaDrawingsKeepObjectsAndLayers) {
    // Saving under a .q6p name writes only the drawing stream and reports no status text.
    Program saved;
    const auto path = folder / "plan.q6p";
    ASSERT_TRUE(SaveProjectFile(path, saved.state, saved.model, saved.host, saved.diagnostics));
    EXPECT_TRUE(saved.diagnostics.StatusTexts.empty());
    platform::BinaryWriter stream;
    WriteDrawingStream(saved.model.Document().Content(), true, stream);
    EXPECT_EQ(Read(path), stream.Bytes());

    // The non-default relaxation and the cleared saved flag show that opening a drawing keeps
    // both, and leaves Q6PMode off.
    Program opened(0);
    opened.state.Flags.ProjectSaved = 0;
    opened.state.Solver.RelaxationCoeff = 1.3f;
    ASSERT_EQ(LoadProjectFile(path, opened.state, opened.model, opened.host, opened.diagnostics),
              ProjectLoadResult::Loaded);
    const auto& layers = opened.model.Document().Content().Layers;
    ASSERT_EQ(layers.size(), saved.model.Document().Content().Layers.size());
    for (std::size_t n = 0; n < layers.size(); ++n) {
        EXPECT_EQ(layers[n].Name, saved.model.Document().Content().Layers[n].Name);
        EXPECT_EQ(layers[n].Objects.size(), saved.model.Document().Content().Layers[n].Objects.size());
    }
    opened.model.Document().Content().ForEachObject([](TcdObject& object) {
        if (auto* box = dynamic_cast<TPipeObj*>(&object)) EXPECT_EQ(box->Z2 - box->Z1, 50);
    });
    EXPECT_FALSE(opened.state.Flags.ProjectSaved);
    EXPECT_FLOAT_EQ(opened.state.Solver.RelaxationCoeff, 1.3f);
    EXPECT_FALSE(opened.state.Flags.Q6PMode);
    // Its boundary-condition box has no extent along the hidden axis: the update keeps it.
    ASSERT_TRUE(UpdateGeometry(opened.model, opened.state, opened.diagnostics, true).Exported);
    int bcBoxes = 0;
    opened.model.Document().Content().ForEachObject([&](TcdObject& object) {
        bcBoxes += object.Class() == ObjectClass::BoundaryCondition;
    });
    EXPECT_EQ(bcBoxes, 1);
}

// Import and add takes the material boxes of a file, keeps the present settings, selects what
// it added and is undone in one step.
TEST_F(ProjectFile, ImportAndAddAddsMaterialBoxesAsOneUndoStep) {
    // The source's relaxation of 1.1 must not reach the target, whose relaxation stays at the
    // default.
    Program source(2);
    source.state.Solver.RelaxationCoeff = 1.1f;
    const auto path = Put("parts.Q7P", source.Bytes());

    // The target starts with one material box and one boundary-condition box. After the import it
    // holds three material boxes and still one boundary-condition box, so the file's
    // boundary-condition box is not added. The selection holds the two added boxes, and a single
    // UndoRedo call removes both.
    Program program(1);
    ASSERT_EQ(ImportAndAdd(path, program.state, program.model, program.diagnostics),
              ProjectLoadResult::Loaded);
    EXPECT_EQ(program.MaterialBoxCount(), 3);
    int bcBoxes = 0;
    program.model.Document().Content().ForEachObject([&](TcdObject& object) {
        bcBoxes += dynamic_cast<TBCObj*>(&object) != nullptr;
    });
    EXPECT_EQ(bcBoxes, 1);
    EXPECT_EQ(program.model.Document().Selection().size(), 2u);
    EXPECT_FLOAT_EQ(program.state.Solver.RelaxationCoeff, SolverSettings{}.RelaxationCoeff);
    EXPECT_FALSE(program.state.Flags.ProjectSaved);
    ASSERT_TRUE(program.model.Document().UndoRedo());
    EXPECT_EQ(program.MaterialBoxCount(), 1);
}

// An added box is made as the material-box tool makes one and takes from the file only its
// corners, its material and, from a project, its extents along y and z.
TEST_F(ProjectFile, ImportAndAddGivesAddedBoxesTheDefaultsOfANewBox) {
    // A project keeps its boxes' y and z extents (0..200 and 0..300); a .Q6P drawing's box gets
    // 0..100 on both.
    const struct {
        const char* file;
        std::int32_t y1, y2, z1, z2;
    } cases[] = {
        {"parts.Q7P", 0, 200, 0, 300},
        {"parts.Q6P", 0, 100, 0, 100},
    };
    for (const auto& c : cases) {
        Program source(1);
        source.model.Document().Content().ForEachObject([](TcdObject& object) {
            // HeatSource 5 and Hidden 1 are set in the source so the test can show they are not
            // carried over: the added box gets HeatSource 1, StartTemp 0 and Hidden 0.
            if (auto* box = dynamic_cast<TPipeObj*>(&object)) box->HeatSource = 5, box->Hidden = 1;
        });
        const auto path =
            Put(c.file, ProjectFileBytes(source.state, source.model, source.host, IsMorvaDrawing(c.file)));

        Program program(0);
        ASSERT_EQ(ImportAndAdd(path, program.state, program.model, program.diagnostics),
                  ProjectLoadResult::Loaded);
        std::vector<const TPipeObj*> added;
        program.model.Document().Content().ForEachObject([&](TcdObject& object) {
            if (auto* box = dynamic_cast<TPipeObj*>(&object)) added.push_back(box);
        });
        ASSERT_EQ(added.size(), 1u) << c.file;
        const TPipeObj& box = *added[0];
        // Box 0 of the source is Concrete, so the added box must resolve to that material's index
        // in the target's list.
        EXPECT_EQ(box.Name.Text(), "Concrete") << c.file;
        EXPECT_EQ(box.MaterialIndex, program.model.Materials().IndexOfText("Concrete")) << c.file;
        EXPECT_EQ(std::min(box.X, box.EndX), 0);
        EXPECT_EQ(std::max(box.X, box.EndX), 100);
        EXPECT_FLOAT_EQ(box.HeatSource, 1.0f) << c.file;
        EXPECT_FLOAT_EQ(box.StartTemp, 0.0f) << c.file;
        EXPECT_EQ(box.Hidden, 0) << c.file;
        EXPECT_EQ(std::vector<std::int32_t>({box.Y1, box.Y2, box.Z1, box.Z2}),
                  std::vector<std::int32_t>({c.y1, c.y2, c.z1, c.z2}))
            << c.file;
    }
}

// A project's material file is taken from the start folder, else from the project's own
// folder, so that a project moved together with its material file keeps its materials. The
// message window names the file being loaded, wherever it was found.
TEST_F(ProjectFile, MaterialFileComesFromTheStartFolderElseBesideTheProject) {
    // Both folders are removed and recreated for each case, so no file left over from an earlier
    // case is found.
    const auto start = folder / "start", projects = folder / "projects";
    // Each file holds Brick and Concrete plus a marker material that shows which file was loaded.
    const auto materialFile = [](const std::string& marker) {
        MaterialList list;
        for (const char* name : {"Brick", "Concrete"}) list.Add(MakeMaterialRecord(name, "1", "1", "1", 0));
        list.Add(MakeMaterialRecord(marker, "1", "1", "1", 0));
        return MaterialFileBytes(list);
    };
    const struct {
        bool inStart, besideProject;
        const char* loaded;  // the marker material of the file loaded; "" for none
    } cases[] = {
        {true, true, "from start"},
        {false, true, "from project"},
        {true, false, "from start"},
        {false, false, ""},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(start);
        std::filesystem::remove_all(projects);
        std::filesystem::create_directories(start);
        std::filesystem::create_directories(projects);
        // The start folder holds the upper-case name WALL.MTL while the project names wall.mtl;
        // the expected messages name the start-folder file as WALL.MTL even when it is missing.
        if (c.inStart) Put("start/WALL.MTL", materialFile("from start"));
        if (c.besideProject) Put("projects/wall.mtl", materialFile("from project"));
        Program saved;
        saved.state.Files.MaterialFileName = "wall.mtl";
        const auto path = Put("projects/wall.q7p", saved.Bytes());

        Program opened(0);
        // The materials are emptied first, so any material found afterwards came from the file.
        opened.model.Materials() = MaterialList();
        opened.state.Files.StartDir = start.string();
        ASSERT_EQ(LoadProjectFile(path, opened.state, opened.model, opened.host, opened.diagnostics),
                  ProjectLoadResult::Loaded);
        const std::string loaded = c.loaded;
        const auto& lines = opened.diagnostics.MessageLines;
        const auto said = [&lines](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        // With neither file present, the load still succeeds: the start-folder path is announced,
        // exactly one box reports it missing, and both boxes stay but with MaterialIndex -1.
        if (loaded.empty()) {
            EXPECT_TRUE(said("Loading material file:" + (start / "WALL.MTL").string()));
            ASSERT_EQ(opened.diagnostics.Boxes.size(), 1u);
            EXPECT_EQ(opened.diagnostics.Boxes[0].Text,
                      "Material file " + (start / "WALL.MTL").string() + " was not found.");
            EXPECT_EQ(opened.MaterialBoxCount(), 2);
            opened.model.Document().Content().ForEachObject([](TcdObject& object) {
                if (auto* box = dynamic_cast<TPipeObj*>(&object)) EXPECT_EQ(box->MaterialIndex, -1);
            });
            continue;
        }
        // Otherwise the marker is present, both messages name the file actually used, and every
        // box gets a valid material index.
        EXPECT_GE(opened.model.Materials().IndexOfText(loaded), 0) << loaded;
        const auto file = loaded == "from start" ? start / "WALL.MTL" : projects / "wall.mtl";
        EXPECT_TRUE(said("Loading material file:" + file.string())) << loaded;
        EXPECT_TRUE(said("Material file loaded: " + file.string())) << loaded;
        opened.model.Document().Content().ForEachObject([](TcdObject& object) {
            if (auto* box = dynamic_cast<TPipeObj*>(&object)) EXPECT_GE(box->MaterialIndex, 0);
        });
    }
}

// In these cases the top byte is the major version and the next byte the minor one. For example,
// 6.9.x passes silently, 7.x is refused with one box, and 5.x asks a question: Yes goes on, Cancel
// aborts. For a q6p file, 4097 asks and Cancel aborts, while 4098 passes silently.
TEST(ProjectFileVersion, NewerMajorVersionsAreRefusedAndOlderOnesAsked) {
    const struct {
        std::uint32_t version;
        bool q6p;
        std::vector<platform::Button> answers;
        bool aborted;
        std::size_t boxes;
    } cases[] = {
        {(6u << 24) | (9u << 16) | 5, false, {}, false, 0},
        {7u << 24, false, {}, true, 1},
        {5u << 24, false, {platform::ButtonYes}, false, 1},
        {5u << 24, false, {platform::ButtonCancel}, true, 1},
        {4097, true, {platform::ButtonCancel}, true, 1},
        {4098, true, {}, false, 0},
    };
    for (const auto& c : cases) {
        platform::RecordingDiagnostics diagnostics;
        // The scripted answers are taken in order as the replies to question boxes.
        diagnostics.ScriptedAnswers.assign(c.answers.begin(), c.answers.end());
        DrawingFileHeader header;
        header.ApplicationVersion = c.version;
        EXPECT_EQ(CheckProjectFileVersion(header, c.q6p, diagnostics), c.aborted) << c.version;
        EXPECT_EQ(diagnostics.Boxes.size(), c.boxes) << c.version;
    }
    // Both expectations hold if the magnitude of the value is split into bytes: the magnitude of
    // INT32_MIN is 2^31, whose top byte is 128 and whose other bytes are 0.
    EXPECT_EQ(VersionText(std::numeric_limits<std::int32_t>::min()), "128.0.0.0");
    EXPECT_EQ(VersionText(-static_cast<std::int32_t>(ApplicationVersion)), "6.0.3.0");
}

// Counts above MaxCells are cut to MaxCells when loading, and the project still opens.
TEST_F(ProjectFile, CellCountsAboveTheGridLimitAreTheLimit) {
    Program saved;
    saved.model.Settings().CellsInAllDir = MaxCells + 1;
    saved.model.Settings().CellsInXDir = MaxCells + 5;
    const auto path = Put("big.Q7P", saved.Bytes());
    Program opened(0);
    ASSERT_EQ(LoadProjectFile(path, opened.state, opened.model, opened.host, opened.diagnostics),
              ProjectLoadResult::Loaded);
    EXPECT_EQ(opened.model.Settings().CellsInAllDir, MaxCells);
    EXPECT_EQ(opened.model.Settings().CellsInXDir, MaxCells);
    // Only the count the mesh mode uses is told.
    ASSERT_EQ(opened.diagnostics.Boxes.size(), 1u);
    // The box quotes the count as stored, MaxCells + 1.
    EXPECT_NE(opened.diagnostics.Boxes[0].Text.find("in each direction (" + std::to_string(MaxCells + 1)),
              std::string::npos);
}

// A count below 1 is no reason to refuse a project: it opens whole, keeps the count as stored,
// and the numerical-mesh dialog names it when the person closes the dialog.
TEST_F(ProjectFile, CellCountsBelowOneOpenAsStored) {
    // Counts of 0 and -4 are kept as stored, with no box while loading. CheckMeshCounts then
    // reports the y count, and saving again reproduces the file.
    Program saved;
    saved.model.Settings().CellsInAllDir = 0;
    saved.model.Settings().CellsInYDir = -4;
    saved.state.Solver.RelaxationCoeff = 1.3f;
    const auto path = Put("few.Q7P", saved.Bytes());
    Program opened(0);
    ASSERT_EQ(LoadProjectFile(path, opened.state, opened.model, opened.host, opened.diagnostics),
              ProjectLoadResult::Loaded);
    EXPECT_EQ(opened.MaterialBoxCount(), 2);
    EXPECT_FLOAT_EQ(opened.state.Solver.RelaxationCoeff, 1.3f);
    const PreprocSettings& settings = opened.model.Settings();
    EXPECT_EQ(settings.CellsInAllDir, 0);
    EXPECT_EQ(settings.CellsInYDir, -4);
    EXPECT_TRUE(opened.diagnostics.Boxes.empty());
    const auto failure = CheckMeshCounts(settings.CellsInXDir, settings.CellsInYDir,
                                         settings.CellsInZDir, settings.CellsInAllDir, MaxCells);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Message, "Number of cells in y-dir must be greater than zero");
    EXPECT_EQ(opened.Bytes(), Read(path));
}

// The steps file a project names is read where the name points, as the project holds it: a
// file opened from another folder opens again; a name without a folder lies beside the project.
TEST_F(ProjectFile, StepsFileIsReadWhereItsNamePoints) {
    // The host records each requested steps path instead of loading it, so the test can see which
    // path was chosen.
    struct StepsHost : ProjectSettingsHost {
        std::vector<std::filesystem::path> Loaded;
        void LoadStepsFile(const std::filesystem::path& path) override { Loaded.push_back(path); }
    };
    std::filesystem::create_directories(folder / "job");
    Put("OUTSIDE.FUN", "0 1\r\n");
    Put("job/OUTSIDE.FUN", "0 2\r\n");
    const struct {
        std::string Name;
        std::filesystem::path Loaded;
    } cases[] = {
        {"../OUTSIDE.FUN", folder / "job" / "../OUTSIDE.FUN"},
        {(folder / "OUTSIDE.FUN").string(), folder / "OUTSIDE.FUN"},
        {"OUTSIDE.FUN", folder / "job" / "OUTSIDE.FUN"},
        // moved with the project: the old folder is gone, the file beside the project is read
        {(folder / "old" / "OUTSIDE.FUN").string(), folder / "job" / "OUTSIDE.FUN"},
    };
    for (const auto& c : cases) {
        Program saved;
        saved.state.Problem.TimeFunction.FunctionType = 2;
        saved.state.Files.FunctionFileName = c.Name;
        const auto path = Put("job/steps.Q7P", saved.Bytes());
        Program opened(0);
        // The current file name tells the load where the project's folder is.
        SetCurrentFileName(opened.state.Files, path.string());
        StepsHost host;
        ASSERT_EQ(LoadProjectFile(path, opened.state, opened.model, host, opened.diagnostics),
                  ProjectLoadResult::Loaded);
        // When the file beside the project is used, the stored name becomes the bare
        // "OUTSIDE.FUN"; otherwise it is kept as written.
        EXPECT_EQ(opened.state.Files.FunctionFileName,
                  c.Loaded == folder / "job" / "OUTSIDE.FUN" ? "OUTSIDE.FUN" : c.Name);
        EXPECT_EQ(host.Loaded, std::vector<std::filesystem::path>{c.Loaded}) << c.Name;
    }
}

// Settings that a dialog keeps within a range: a project's value outside it is named and the
// default is used (a time step of 3,000,000 s overflowed the refresh timer's milliseconds, a
// line number of 981668463 reached the line-curve window, a NaN criterion or a relaxation of 0
// made a steady run endless); the rest of the project is taken.
TEST_F(ProjectFile, SettingsOutOfRangeAreNamedAndTakeTheirDefaults) {
    // Every solver setting below is outside its range. Each falls back to its SolverSettings
    // default, while the chart column and the line-curve number fall back to 1 and the point count
    // to 50, and the notes are still taken.
    Program saved;
    SolverSettings& solver = saved.state.Solver;
    solver.ScreenUpdateCpuSeconds = 3000000;
    solver.ScreenUpdateIterations = 0;
    solver.ScreenUpdateMode = 7;
    solver.ScreenUpdateSimInterval = -1;
    solver.StopTime = 0;
    solver.RelaxationCoeff = 0;
    solver.FlowCriterion = std::numeric_limits<float>::quiet_NaN();
    solver.TempCriterion = -1;
    solver.MaxIterations = -7;
    saved.state.Problem.ChartColumn = 26;
    ProjectWindowSettings windows;
    windows.TempLineNumber = 981668463, windows.TempLinePoints = 5, windows.Notes = "kept";
    saved.host.ApplyWindowSettings(windows);
    const auto path = Put("range.Q7P", saved.Bytes());

    Program opened(0);
    ASSERT_EQ(LoadProjectFile(path, opened.state, opened.model, opened.host, opened.diagnostics),
              ProjectLoadResult::Loaded);
    const SolverSettings defaults;
    const SolverSettings& read = opened.state.Solver;
    EXPECT_EQ(read.ScreenUpdateCpuSeconds, defaults.ScreenUpdateCpuSeconds);
    EXPECT_EQ(read.ScreenUpdateIterations, defaults.ScreenUpdateIterations);
    EXPECT_EQ(read.ScreenUpdateMode, defaults.ScreenUpdateMode);
    EXPECT_EQ(read.ScreenUpdateSimInterval, defaults.ScreenUpdateSimInterval);
    EXPECT_EQ(read.StopTime, defaults.StopTime);
    EXPECT_EQ(read.RelaxationCoeff, defaults.RelaxationCoeff);
    EXPECT_EQ(read.FlowCriterion, defaults.FlowCriterion);
    EXPECT_EQ(read.TempCriterion, defaults.TempCriterion);
    EXPECT_EQ(read.MaxIterations, defaults.MaxIterations);
    EXPECT_EQ(opened.state.Problem.ChartColumn, 1);
    EXPECT_EQ(opened.host.WindowSettings().TempLineNumber, 1);
    EXPECT_EQ(opened.host.WindowSettings().TempLinePoints, 50);
    EXPECT_EQ(opened.host.WindowSettings().Notes, "kept");
    const char* const named[] = {"relaxation coefficient", "iteration limit", "heat-flow stop criterion",
                                 "temperature stop criterion", "stop time", "screen update step", "screen update time step",
                                 "screen update mode", "screen update simulation time",
                                 "chart column", "line number of the curve along a line",
                                 "number of points of the curve along a line"};
    // Exactly one box is expected per named setting, in the order listed.
    ASSERT_EQ(opened.diagnostics.Boxes.size(), std::size(named));
    for (std::size_t n = 0; n < std::size(named); ++n)
        EXPECT_EQ(opened.diagnostics.Boxes[n].Text.find(std::string("The ") + named[n] + " in the project file ("), 0u)
            << opened.diagnostics.Boxes[n].Text;
    // Index 6 is the screen update time step, and its full text shows the range and the value used
    // in its place.
    EXPECT_EQ(opened.diagnostics.Boxes[6].Text,
              "The screen update time step in the project file (3000000) is outside 1..100. 5 is used instead.");
}
