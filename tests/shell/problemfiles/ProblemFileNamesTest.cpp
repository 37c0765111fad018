/*
 * Checks that a chosen problem path yields companion names from its file name alone: the name is
 * upper-cased, only its last extension is replaced (or one is appended if it has none), and the
 * folder is the parent path. Folder-backed cases show that an existing companion of any case wins
 * over the upper-cased new name, both for lookups and for the editor's save path.
 */
#include "shell/problemfiles/ProblemFileNames.h"

#include "../../ScratchFolder.h"

namespace fento {
namespace {

struct NameCase {
    const char* chosen;
    const char* output, * temperature, * aux, * folder;
};

TEST(ProblemFileNames, CompanionNamesComeFromTheUpperCasedFileNameAlone) {
    // Wall.v2.dat shows that only the last extension is replaced, /proj.d/Model shows that a dot
    // in the folder is not an extension, and in Mätta the ä stays as it is while the ASCII letters
    // are upper-cased.
    const NameCase cases[] = {
        {"/work/plate.q7p", "PLATE.OUT", "PLATE.IJK", "PLATE.OU2", "/work"},
        {"Wall.v2.dat", "WALL.V2.OUT", "WALL.V2.IJK", "WALL.V2.OU2", ""},
        {"/proj.d/Model", "MODEL.OUT", "MODEL.IJK", "MODEL.OU2", "/proj.d"},
        {"/Mätta.dat", "MäTTA.OUT", "MäTTA.IJK", "MäTTA.OU2", "/"},
    };
    for (const NameCase& c : cases) {
        FileNames files;
        SetCurrentFileName(files, c.chosen);
        EXPECT_EQ(files.CurrentFileName, c.chosen);
        EXPECT_EQ(files.OutputFileName, c.output) << c.chosen;
        EXPECT_EQ(files.TemperatureFileName, c.temperature) << c.chosen;
        EXPECT_EQ(files.AuxFileName, c.aux) << c.chosen;
        EXPECT_EQ(ProblemFolder(files).string(), c.folder) << c.chosen;
    }
}

TEST(ProblemFileNames, OnlyADotInTheFileNameCountsAsExtension) {
    EXPECT_FALSE(FileNameHasDot("/proj.d/model"));
    EXPECT_TRUE(FileNameHasDot("model.dat"));
    EXPECT_EQ(UpperExtension("/proj.d/model"), "");
    EXPECT_EQ(UpperExtension("/proj/model.Dat"), ".DAT");
}

using ProblemFolderFiles = testing::ScratchFolder;

TEST_F(ProblemFolderFiles, ExistingCompanionsAreFoundInAnyCaseNewOnesAreUpperCased) {
    Put("Plate.opt", "x");
    FileNames files;
    SetCurrentFileName(files, (folder / "plate.dat").string());
    EXPECT_EQ(CompanionFile(files, ".OPT"), folder / "Plate.opt");
    EXPECT_EQ(CompanionFile(files, ".Q7P"), folder / "PLATE.Q7P");
}

TEST_F(ProblemFolderFiles, TheTextIsSavedToTheFileThatWasOpened) {
    FileNames files;
    SetCurrentFileName(files, (folder / "plate.dat").string());
    EXPECT_EQ(EditorFilePath(files), folder / "plate.dat");
    // For a .q7p the text goes to the .DAT companion: PLATE.DAT while no such file exists, then
    // Plate.Dat once it does.
    SetCurrentFileName(files, (folder / "plate.q7p").string());
    EXPECT_EQ(EditorFilePath(files), folder / "PLATE.DAT");
    Put("Plate.Dat");
    EXPECT_EQ(EditorFilePath(files), folder / "Plate.Dat");
}

}  // namespace
}  // namespace fento
