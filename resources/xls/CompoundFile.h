#pragma once

// The OLE2 compound file around a workbook: version 3, 512-byte sectors,
// 64-byte mini sectors, mini-stream cut-off 4096 bytes. Written through libgsf.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace xls {

struct Storage {
    // Takes a stream's bytes piece by piece, in order.
    using Sink = std::function<void(const uint8_t* data, size_t size)>;
    struct Stream {
        // A stream of bytes at hand.
        Stream(std::string name, std::vector<uint8_t> data);
        // A stream that `write` hands to the sink in pieces, so that a large
        // stream is never held whole.
        Stream(std::string name, std::function<void(const Sink&)> write);

        std::string name; // UTF-8
        std::function<void(const Sink&)> write;
    };
    std::string name; // UTF-8; ignored for the root
    std::vector<Stream> streams;
    std::vector<Storage> storages;
    std::array<uint8_t, 16> clsid{};
};

// Throws std::runtime_error when the file cannot be written.
void writeCompoundFile(const std::filesystem::path& file, const Storage& root);

} // namespace xls
