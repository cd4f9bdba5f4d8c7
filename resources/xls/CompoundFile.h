#pragma once

// The OLE2 compound file around a workbook: version 3, 512-byte sectors,
// 64-byte mini sectors, mini-stream cut-off 4096 bytes. Written through libgsf.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace xls {

struct Storage {
    struct Stream {
        std::string name; // UTF-8
        std::vector<uint8_t> data;
    };
    std::string name; // UTF-8; ignored for the root
    std::vector<Stream> streams;
    std::vector<Storage> storages;
    std::array<uint8_t, 16> clsid{};
};

// Throws std::runtime_error when the file cannot be written.
void writeCompoundFile(const std::filesystem::path& file, const Storage& root);

} // namespace xls
