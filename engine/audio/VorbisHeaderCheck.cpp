#include "engine/audio/VorbisHeaderCheck.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

namespace {

using Packet = std::vector<unsigned char>;

constexpr int kMaxChannels = 8;
// Far above any real codebook (a few thousand entries of a few dimensions), far below where
// the decoder's int sizes overflow.
constexpr std::uint64_t kMaxCodebookValues = 1u << 22;

std::uint32_t U32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The first `count` packets, joined from the Ogg pages they span; fewer when the pages run
// out or do not hold together.
std::vector<Packet> FirstPackets(std::span<const unsigned char> bytes, std::size_t count) {
    std::vector<Packet> packets(1);
    std::size_t at = 0;
    while (packets.size() <= count && at + 27 <= bytes.size()) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0 || bytes[at + 4] != 0)
            break;
        const std::size_t segments = bytes[at + 26];
        std::size_t body = at + 27 + segments;
        if (body > bytes.size())
            break;
        for (std::size_t i = 0; i < segments && packets.size() <= count; ++i) {
            const std::size_t lacing = bytes[at + 27 + i];
            if (lacing > bytes.size() - body)
                return {};
            const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(body);
            packets.back().insert(packets.back().end(), from,
                                  from + static_cast<std::ptrdiff_t>(lacing));
            body += lacing;
            if (lacing < 255)
                packets.emplace_back();
        }
        at = body;
    }
    packets.pop_back(); // the one still open
    return packets;
}

bool IsHeader(const Packet& packet, unsigned char type) {
    return packet.size() >= 7 && packet[0] == type &&
           std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

// Bits from the lowest of each byte up, as Vorbis packs them.
class Bits {
public:
    explicit Bits(const Packet& packet, std::size_t fromByte)
        : packet_(packet), at_(static_cast<std::uint64_t>(fromByte) * 8) {}

    bool Read(int count, std::uint64_t& out) {
        if (static_cast<std::uint64_t>(count) > Left())
            return false;
        // The codebooks are thousands of small fields: where eight bytes are left, a field of
        // up to 56 bits is one load (little-endian, as the bits are packed).
        const std::size_t byteAt = static_cast<std::size_t>(at_ / 8);
        if (std::endian::native == std::endian::little && count <= 56 &&
            packet_.size() - byteAt >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, packet_.data() + byteAt, sizeof word);
            out = (word >> (at_ % 8)) & ((std::uint64_t{1} << count) - 1);
            at_ += static_cast<std::uint64_t>(count);
            return true;
        }
        out = 0;
        for (int got = 0; got < count;) {
            const int shift = static_cast<int>(at_ % 8);
            const int take = std::min(8 - shift, count - got);
            const unsigned byte = packet_[static_cast<std::size_t>(at_ / 8)];
            out |= static_cast<std::uint64_t>((byte >> shift) & ((1u << take) - 1)) << got;
            got += take;
            at_ += static_cast<std::uint64_t>(take);
        }
        return true;
    }
    bool Skip(std::uint64_t count) {
        if (count > Left())
            return false;
        at_ += count;
        return true;
    }
    std::uint64_t Left() const { return static_cast<std::uint64_t>(packet_.size()) * 8 - at_; }

private:
    const Packet& packet_;
    std::uint64_t at_;
};

int BitsFor(std::uint64_t v) {
    int n = 0;
    for (; v; v >>= 1)
        ++n;
    return n;
}

// The largest r with r^dimensions <= entries.
std::uint64_t Lookup1Values(std::uint64_t entries, std::uint64_t dimensions) {
    if (dimensions == 1)
        return entries;
    auto fits = [&](std::uint64_t r) {
        std::uint64_t power = 1;
        for (std::uint64_t d = 0; d < dimensions; ++d) {
            power *= r;
            if (power > entries)
                return false;
        }
        return true;
    };
    std::uint64_t r = 1;
    while (r < entries && fits(r + 1))
        ++r;
    return r;
}

// The decoder finds the lookup values in floating point and converts (r + 1) ^ dimensions to
// an int; beyond int range that conversion is undefined. Its own steps, repeated here, say
// whether it stays in range (books of 31 dimensions and more do not; real ones stay far below).
bool DecoderLookup1InRange(std::uint64_t entries, std::uint64_t dimensions) {
    const float logEntries =
        static_cast<float>(std::log(static_cast<double>(static_cast<float>(entries))));
    const double r =
        std::floor(std::exp(static_cast<double>(logEntries / static_cast<float>(dimensions))));
    return std::pow(static_cast<double>(static_cast<float>(r) + 1.0f),
                    static_cast<double>(dimensions)) < 2147483648.0;
}

// The format allows codewords of 32 bits, but the decoder's search of small books makes a mask
// with 1 << length in an int, undefined from 31 on. Real encoders stay far below.
constexpr std::uint64_t kMaxCodewordLength = 30;

bool CodebookFits(Bits& bits) {
    std::uint64_t sync = 0, dimensions = 0, entries = 0, ordered = 0;
    if (!bits.Read(24, sync) || sync != 0x564342 || !bits.Read(16, dimensions) ||
        !bits.Read(24, entries) || !bits.Read(1, ordered))
        return false;
    if (dimensions == 0 || entries == 0 || entries * dimensions > kMaxCodebookValues)
        return false;
    std::uint64_t v = 0;
    if (ordered) {
        std::uint64_t length = 0;
        if (!bits.Read(5, length))
            return false;
        for (std::uint64_t entry = 0; entry < entries;) {
            if (++length > kMaxCodewordLength || !bits.Read(BitsFor(entries - entry), v) ||
                v > entries - entry)
                return false;
            entry += v;
        }
    } else {
        std::uint64_t sparse = 0;
        if (!bits.Read(1, sparse))
            return false;
        for (std::uint64_t entry = 0; entry < entries; ++entry) {
            std::uint64_t used = 1;
            if (sparse && !bits.Read(1, used))
                return false;
            if (used && (!bits.Read(5, v) || v + 1 > kMaxCodewordLength))
                return false;
        }
    }
    std::uint64_t lookup = 0;
    if (!bits.Read(4, lookup) || lookup > 2)
        return false;
    if (lookup == 0)
        return true;
    std::uint64_t valueBits = 0;
    if (!bits.Skip(64) || !bits.Read(4, valueBits) || !bits.Skip(1))
        return false;
    const std::uint64_t values =
        lookup == 1 ? Lookup1Values(entries, dimensions) : entries * dimensions;
    if (lookup == 1 && !DecoderLookup1InRange(entries, dimensions))
        return false;
    return bits.Skip(values * (valueBits + 1));
}

// The format gives a mapping up to 16 submaps, but the decoder's tables of their floors and
// residues hold 15: a 16th is written past their end. The setup is read as far as the mappings
// to find one. Where it takes a turn the decoder refuses anyway, or its bits run out (the
// decoder reads those as zeros), the stream is left to the decoder.
constexpr std::uint64_t kMaxSubmaps = 15;

bool SubmapsFit(Bits& bits, std::uint64_t channels) {
    std::uint64_t count = 0;
    if (!bits.Read(6, count) || !bits.Skip((count + 1) * 16)) // time-domain entries
        return true;
    if (!bits.Read(6, count))
        return true;
    for (std::uint64_t floor = 0; floor <= count; ++floor) {
        std::uint64_t type = 0, partitions = 0, rangeBits = 0;
        if (!bits.Read(16, type) || type != 1 || !bits.Read(5, partitions))
            return true;
        std::uint64_t classOf[31] = {}, dimensions[16] = {};
        std::uint64_t classes = 0;
        for (std::uint64_t p = 0; p < partitions; ++p) {
            if (!bits.Read(4, classOf[p]))
                return true;
            classes = std::max(classes, classOf[p] + 1);
        }
        for (std::uint64_t c = 0; c < classes; ++c) {
            std::uint64_t subclasses = 0;
            if (!bits.Read(3, dimensions[c]) || !bits.Read(2, subclasses) ||
                (subclasses && !bits.Skip(8)) || !bits.Skip(std::uint64_t{8} << subclasses))
                return true;
            ++dimensions[c];
        }
        if (!bits.Skip(2) || !bits.Read(4, rangeBits))
            return true;
        for (std::uint64_t p = 0; p < partitions; ++p)
            if (!bits.Skip(dimensions[classOf[p]] * rangeBits))
                return true;
    }
    if (!bits.Read(6, count))
        return true;
    for (std::uint64_t residue = 0; residue <= count; ++residue) {
        std::uint64_t type = 0, classifications = 0, books = 0;
        if (!bits.Read(16, type) || type > 2 || !bits.Skip(3 * 24) ||
            !bits.Read(6, classifications) || !bits.Skip(8))
            return true;
        for (std::uint64_t c = 0; c <= classifications; ++c) {
            std::uint64_t low = 0, high = 0, hasHigh = 0;
            if (!bits.Read(3, low) || !bits.Read(1, hasHigh) || (hasHigh && !bits.Read(5, high)))
                return true;
            books += static_cast<std::uint64_t>(std::popcount(high * 8 + low));
        }
        if (!bits.Skip(books * 8))
            return true;
    }
    if (!bits.Read(6, count))
        return true;
    for (std::uint64_t mapping = 0; mapping <= count; ++mapping) {
        std::uint64_t type = 0, flag = 0, submaps = 0, steps = 0;
        if (!bits.Read(16, type) || type != 0 || !bits.Read(1, flag) ||
            (flag && !bits.Read(4, submaps)))
            return true;
        ++submaps;
        if (submaps > kMaxSubmaps)
            return false;
        if (!bits.Read(1, flag) || (flag && !bits.Read(8, steps)))
            return true;
        steps += flag;
        const std::uint64_t channelBits = static_cast<std::uint64_t>(BitsFor(channels - 1));
        if (steps > channels || !bits.Skip(steps * 2 * channelBits) || !bits.Skip(2) ||
            (submaps > 1 && !bits.Skip(channels * 4)) || !bits.Skip(submaps * 24))
            return true;
    }
    return true;
}

bool CommentsFit(const Packet& packet) {
    const std::span<const unsigned char> comments(packet);
    std::size_t at = 7;
    auto length = [&](std::uint32_t& out) {
        if (comments.size() - at < 4)
            return false;
        out = U32(comments, at);
        at += 4;
        return true;
    };
    auto skip = [&](std::uint32_t count) {
        if (count > comments.size() - at)
            return false;
        at += count;
        return true;
    };
    std::uint32_t vendor = 0, listed = 0;
    if (!length(vendor) || !skip(vendor) || !length(listed) || listed > (comments.size() - at) / 4)
        return false;
    for (std::uint32_t i = 0; i < listed; ++i) {
        std::uint32_t size = 0;
        if (!length(size) || !skip(size))
            return false;
    }
    return true;
}

} // namespace

bool VorbisHeaderCheck::Check(std::span<const unsigned char> bytes, std::string& error,
                              VorbisHeaders* headers) {
    const std::vector<Packet> packets = FirstPackets(bytes, 3);
    if (packets.size() < 3 || !IsHeader(packets[0], 1) || !IsHeader(packets[1], 3) ||
        !IsHeader(packets[2], 5)) {
        error = "not an Ogg Vorbis stream, or its headers are cut short";
        return false;
    }
    const Packet& id = packets[0];
    if (id.size() < 30 || U32(id, 7) != 0 || id[11] == 0 || id[11] > kMaxChannels ||
        U32(id, 12) == 0) {
        error = "unsupported Vorbis stream format";
        return false;
    }
    if (!CommentsFit(packets[1])) {
        error = "damaged Vorbis comment header";
        return false;
    }
    Bits setup(packets[2], 7);
    std::uint64_t codebooks = 0;
    bool fits = setup.Read(8, codebooks);
    for (std::uint64_t i = 0; fits && i <= codebooks; ++i)
        fits = CodebookFits(setup);
    fits = fits && SubmapsFit(setup, id[11]);
    if (!fits) {
        error = "damaged Vorbis setup header";
        return false;
    }
    if (headers) {
        headers->channels = id[11];
        headers->sampleRate = U32(id, 12);
        headers->serial = U32(bytes, 14); // FirstPackets found a whole first page
    }
    return true;
}

} // namespace engine
