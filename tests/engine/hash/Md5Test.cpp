/*
 * Checks MD5 digests against known answers and against each other. Bytes turns text into the byte
 * view the hasher takes, and Hex turns a digest into lowercase text, so expected values can stand
 * as string literals. Messages go through the one-shot call and, cut into pieces, through Update
 * and Final, since both paths must agree.
 */
#include "engine/hash/Md5.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using engine::Md5;

namespace {

// The view does not own its bytes, so the text must outlive the call that reads it. A temporary
// string lasts to the end of the full expression, which is long enough here.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Hex(const Md5::Digest16& d) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : d) {
        // High half first: 0xd4 gives 'd' and then '4'.
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

struct Vector {
    const char* input;
    const char* digest;
};

// RFC 1321, appendix A.5.
const Vector kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"1234567890123456789012345678901234567890"
     "1234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Test, RfcSuiteOneShot) {
    for (const Vector& v : kRfcSuite) {
        EXPECT_EQ(Hex(Md5::Digest(Bytes(v.input))), v.digest) << '"' << v.input << '"';
    }
}

TEST(Md5Test, RfcSuiteIncrementalAtEverySplit) {
    for (const Vector& v : kRfcSuite) {
        std::string_view s = v.input;
        // The first and last splits hand Update an empty piece, which must leave the digest
        // unchanged.
        for (std::size_t split = 0; split <= s.size(); ++split) {
            Md5 md5;
            md5.Update(Bytes(s.substr(0, split)));
            md5.Update(Bytes(s.substr(split)));
            ASSERT_EQ(Hex(md5.Final()), v.digest) << '"' << s << "\" split at " << split;
        }
    }
}

TEST(Md5Test, PaddingBoundaryLengths) {
    // Lengths around 56 and 64 bytes change how the padding spills into a second block;
    // feeding one byte at a time must agree with the one-shot digest.
    for (std::size_t n : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u}) {
        std::string s(n, 'x');
        Md5 md5;
        for (char c : s) {
            md5.Update(Bytes(std::string_view(&c, 1)));
        }
        EXPECT_EQ(Hex(md5.Final()), Hex(Md5::Digest(Bytes(s)))) << n;
    }
    EXPECT_EQ(Hex(Md5::Digest(Bytes(std::string(64, 'x')))), "c1bb4f81d892b2d57947682aeb252456");
}

TEST(Md5Test, MillionAs) {
    std::string chunk(1000, 'a');
    Md5 md5;
    // 1000 is 15 blocks of 64 bytes plus 40, so chunks keep ending at different places inside a
    // block.
    for (int i = 0; i < 1000; ++i) {
        md5.Update(Bytes(chunk));
    }
    EXPECT_EQ(Hex(md5.Final()), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(Md5Test, FinalResetsForTheNextMessage) {
    Md5 md5;
    md5.Update(Bytes("message digest"));
    // The digest is dropped; the call is here to put the hasher back to its starting state.
    md5.Final();
    md5.Update(Bytes("abc"));
    EXPECT_EQ(Hex(md5.Final()), "900150983cd24fb0d6963f7d28e17f72");
    // With nothing fed since the last Final, this is the digest of the empty message.
    EXPECT_EQ(Hex(md5.Final()), "d41d8cd98f00b204e9800998ecf8427e");
}

} // namespace
