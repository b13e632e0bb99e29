#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace brimvale::testing {

// The whole content of a file, byte for byte; empty when it cannot be read. The tests read what
// the stores leave on disk with it, independently of the code under test.
inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Replaces the file's content with `content`, making its folder first.
inline void writeText(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace brimvale::testing
