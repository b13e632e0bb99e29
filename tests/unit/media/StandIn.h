/*
 * Helpers that put a runnable shell script into a test's temporary directory and read or write
 * whole files as raw bytes.
 */
#pragma once

#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace brimvale::testing {

// Writes an executable shell script that plays the script tool in tests.
inline std::string writeStandIn(const TempDir& dir, const std::string& name, const std::string& body)
{
    const auto path = dir / name;
    // The unnamed stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is run.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace brimvale::testing
