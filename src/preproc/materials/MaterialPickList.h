#pragma once
// The material pick list without its window: the lines it shows, its caption, the name search
// with its wrap, the refused names, and the keyword index of a material database. Names and
// keywords are Windows-1252 bytes unless a comment says UTF-8.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Diagnostics.h"
#include "preproc/materials/MaterialList.h"

namespace fento {

// The data suffix that "Show data" adds after a name: four blanks, then "L=λ" (or "Lx=λx" and
// ", Ly=λy" when the two differ) and " C=capacity"; empty when the record gives no text.
std::string PickListDataSuffix(const TMaterialRecord& record);

// The line of an entry: its name, and with showData its data suffix.
std::string PickListLine(const TMaterialRecord& record, bool showData);

// The window's caption after a refill: the upper-cased file name without its folder, two
// blanks, the number of entries and " items". materialFileName is UTF-8, so is the caption.
std::string PickListCaption(std::string_view materialFileName, int count);

// Names that stand in the list but are not materials the program can use: a click on them
// applies nothing. Compared exactly.
bool IsUnusedMaterialName(std::string_view rawName);

// The name search of the search field and "->" (the text in Windows-1252). SearchStart is the
// line at which the next search begins.
class MaterialNameSearch {
public:
    int SearchStart = 0;

    // SearchNames: the first entry from SearchStart on whose name contains text (a to z compared
    // without case); SearchStart moves onto it. Nothing is searched when text is empty or
    // begins with a blank.
    std::optional<int> SearchNames(const MaterialList& list, std::string_view text);
    // A change of the search text: from the first line.
    std::optional<int> TextChanged(const MaterialList& list, std::string_view text);
    // "->": the hit after the present one, wrapping round to the first line.
    std::optional<int> NextHit(const MaterialList& list, std::string_view text);
};

// The keywords of a database index file's bytes: one per line as it stands, empty lines
// skipped, sorted by material-name order, each name once (without regard to case).
std::vector<std::string> ReadDatabaseKeywords(std::string_view bytes);

// The database index file of a keyword database: StartDir + the base entry's name + ".txt",
// found whatever the case of its name. Missing: told ("Database index file … not found.") and
// nothing; unreadable: told ("Error reading file ….txt") and an empty list.
enum class IndexFileResult { Read, Missing, Unreadable };
IndexFileResult ReadDatabaseIndexFile(const std::string& startDir, std::string_view rawBaseName,
                                      std::vector<std::string>& keywords,
                                      platform::Diagnostics& diagnostics);

// The four-character key under which a material line lies (FindTopMatch): the first four
// characters of the line; a fourth character of code 65 ('A') or above becomes a blank.
std::string MaterialLineKey(std::string_view lineText);
// The key of a clicked keyword: its first four characters, the fourth made a blank when its
// code is above 65 (so an 'A' stays).
std::string KeywordKey(std::string_view keyword);

// The place of key in names sorted by material-name order: the index of key when present,
// else of the first name that sorts after it; -1 when that is past the end.
int SortedPlace(const std::vector<std::string>& names, std::string_view key);
// The same place among the entries of list.
int SortedPlace(const MaterialList& list, std::string_view key);

}  // namespace fento
