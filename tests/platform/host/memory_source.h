// Bytes from memory for the IPP printer's HTTP reader, handed out in
// pieces of at most `piece` bytes, as a connection would.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "host/ipp_http.h"

class MemorySource : public ipp::ByteSource {
public:
    explicit MemorySource(std::string bytes, size_t piece = 7) : bytes_(std::move(bytes)), piece_(piece) {}
    long Read(char* buffer, size_t size) override {
        size_t n = std::min({size, piece_, bytes_.size() - at_});
        std::memcpy(buffer, bytes_.data() + at_, n);
        at_ += n;
        return static_cast<long>(n);
    }
    std::string Why() const override { return "memory"; }

private:
    std::string bytes_;
    size_t piece_;
    size_t at_ = 0;
};
