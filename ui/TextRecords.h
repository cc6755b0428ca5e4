#pragma once
// The records of a small plain-text list (an atlas's icon list, a font file): words separated
// by white space, a fixed number of words per record, records one after another on a line.
// The file is outside input: its size is limited, and a record cut short at the end of its
// line is counted as malformed instead of swallowing the next line's words.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TextRecords {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

    struct Record {
        int line = 0; // where the record starts, from 1
        std::vector<std::string_view> fields;
    };

    // Reads the whole file; false with a reason when it is missing, unreadable or too large.
    bool read(const std::filesystem::path& path, std::string& error);
    // Takes the words of text already in memory.
    void parse(std::string text);
    struct Skipped;
    // The first `headerWords` words of the file, followed by the records of `fieldCount` words
    // made from the rest. Words left over at the end of a line are added to `skipped`.
    std::vector<std::string_view> header(std::size_t headerWords) const;
    std::vector<Record> records(std::size_t fieldCount, std::size_t headerWords,
                                Skipped& skipped) const;

    // A whole decimal int, nothing before or after it.
    static bool toInt(std::string_view word, int& value);

    // Records that could not be used: how many, and the line of the first.
    struct Skipped {
        int count = 0;
        int firstLine = 0;
        void add(int line);
    };

private:
    struct Word {
        std::string_view text;
        int line = 0;
    };

    std::string contents;
    std::vector<Word> words;
};
