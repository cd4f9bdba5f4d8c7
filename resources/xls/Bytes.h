#pragma once

// A little-endian byte buffer and the text encodings the files use.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xls {

class Bytes {
public:
    Bytes& u8(uint8_t v) {
        data_.push_back(v);
        return *this;
    }
    Bytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Bytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    Bytes& f64(double v);
    Bytes& raw(const void* p, size_t n);
    Bytes& raw(const std::vector<uint8_t>& v) { return raw(v.data(), v.size()); }
    Bytes& raw(const Bytes& b) { return raw(b.data_); }
    Bytes& raw(std::string_view s) { return raw(s.data(), s.size()); }
    Bytes& zeros(size_t n) {
        data_.insert(data_.end(), n, 0);
        return *this;
    }
    void set16(size_t at, uint16_t v) {
        data_[at] = uint8_t(v);
        data_[at + 1] = uint8_t(v >> 8);
    }
    void set32(size_t at, uint32_t v) {
        set16(at, uint16_t(v));
        set16(at + 2, uint16_t(v >> 16));
    }

    void clear() { data_.clear(); }
    size_t size() const { return data_.size(); }
    const std::vector<uint8_t>& data() const { return data_; }
    // Hands the bytes over, leaving the buffer empty.
    std::vector<uint8_t> release() { return std::move(data_); }

private:
    std::vector<uint8_t> data_;
};

// UTF-8 to UTF-16 code units.
std::u16string utf16(std::string_view utf8);

} // namespace xls
