/*
 * Checks that InputErrorPlaceText turns a file path, a line number and a status text into a
 * message that starts with the file's base name and line.
 */
#include "shell/inputdata/InputErrorPlace.h"

#include <gtest/gtest.h>

namespace fento {
namespace {

TEST(InputErrorPlace, NamesFileAndLineBeforeTheMessage) {
    struct Case {
        const char* file;
        int line;
        const char* status;
        const char* text;
    } cases[] = {
        {"/work/run/wall.dat", 42, " Error:  Allowed range is 1 - 2", "wall.dat:42: Allowed range is 1 - 2"},
        {"Wall.DAT", 3, " Error: Unknown keyword", "Wall.DAT:3: Unknown keyword"},
        {"wall.dat", 0, " Error: Nothing to read", "wall.dat: Nothing to read"},
        {"wall.dat", 7, "Too many boxes", "wall.dat:7: Too many boxes"},
        {"/work/run/WALL.Q7P", 21, " Error: Allowed range is 1 - 2",
         "WALL.Q7P: the input data made from its drawing was refused: Allowed range is 1 - 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(InputErrorPlaceText(c.file, c.line, c.status), c.text);
}

}  // namespace
}  // namespace fento
