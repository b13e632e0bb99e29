#pragma once

#include "model/NoteJson.h"
#include "platform/linux/JsonFileDefaultsStore.h"
#include "support/ThreadSerialQueue.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace brimvale::bench {

// A defaults file in a fresh temporary folder holding 1,000 notes of a realistic length under
// "quickNotes"; removed with the folder. Stores on it write from their own queue, as in the program.
struct ThousandNotesFile {
    std::filesystem::path dir;
    std::filesystem::path file;
    NullLog log;
    ThreadSerialQueue writes{"bench.defaults"};

    ThousandNotesFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimvale-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        file = dir / "defaults.json";
        JsonFileDefaultsStore store(file, log, writes);
        std::vector<NoteItem> notes;
        for (int i = 0; i < 1000; ++i) {
            notes.push_back({Uuid::random(), "Note " + std::to_string(i),
                             "Things to remember, line one\nand a second line with a little more text in it, "
                             "so that a note is about as long as a real one " +
                                 std::to_string(i),
                             Timestamp{800000000.0 + i}, Timestamp{800000100.5 + i}});
        }
        store.setValue("quickNotes", DefaultsData{encodeNotes(notes)});
    }
    ~ThousandNotesFile() { std::filesystem::remove_all(dir); }
    ThousandNotesFile(const ThousandNotesFile&) = delete;
    ThousandNotesFile& operator=(const ThousandNotesFile&) = delete;
};

} // namespace brimvale::bench
