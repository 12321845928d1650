#!/usr/bin/env python3
"""Writes small hand-made Ogg Vorbis streams into fuzz/corpus/ogg/.

An encoder's setup header is over 3 KB of codebooks, and every run of the ogg target reads
all of it twice (the header check, then the decoder), so runs on the music's headers are
slow. These streams reach the same readers (every codebook form, both floor-1 and all three
residue types, coupling, submaps, short and long blocks) in a few hundred bytes. Their audio packets
are arbitrary bits: every codebook here is a complete tree, so any bits decode.

    fuzz/make-ogg-seeds.py          # rewrites the small-*.ogg seeds
"""

import os
import random
import struct


class Bits:
    """Packs values from the lowest bit of each byte up, as Vorbis does."""

    def __init__(self):
        self.out = bytearray()
        self.used = 0  # bits in the whole stream

    def put(self, value, count):
        for i in range(count):
            if self.used % 8 == 0:
                self.out.append(0)
            if (value >> i) & 1:
                self.out[-1] |= 1 << (self.used % 8)
            self.used += 1

    def bytes(self):
        return bytes(self.out)


def ilog(v):
    return v.bit_length()


def vorbis_float(value):
    """The 32-bit float of codebook lookups: 21-bit mantissa, sign, 10-bit exponent."""
    if value == 0:
        return 0
    sign = 0x80000000 if value < 0 else 0
    value = abs(value)
    exponent = 788
    while value < (1 << 20):
        value *= 2
        exponent -= 1
    while value >= (1 << 21):
        value /= 2
        exponent += 1
    return sign | (exponent << 21) | int(value)


def lookup1_values(entries, dimensions):
    r = 1
    while (r + 1) ** dimensions <= entries:
        r += 1
    return r


def codebook(b, dimensions, lengths, lookup=0, value_bits=1, ordered=False, values=None):
    """lengths: one per entry, 0 for an unused entry (makes the book sparse)."""
    entries = len(lengths)
    b.put(0x564342, 24)
    b.put(dimensions, 16)
    b.put(entries, 24)
    b.put(1 if ordered else 0, 1)
    if ordered:
        # Runs of equal lengths, each one longer than the last.
        b.put(lengths[0] - 1, 5)
        entry, length = 0, lengths[0]
        while entry < entries:
            run = 0
            while entry + run < entries and lengths[entry + run] == length:
                run += 1
            b.put(run, ilog(entries - entry))
            entry += run
            length += 1
    else:
        sparse = 0 in lengths
        b.put(1 if sparse else 0, 1)
        for length in lengths:
            if sparse:
                b.put(1 if length else 0, 1)
                if not length:
                    continue
            b.put(length - 1, 5)
    b.put(lookup, 4)
    if lookup:
        b.put(vorbis_float(-1.0), 32)
        b.put(vorbis_float(0.5), 32)
        b.put(value_bits - 1, 4)
        b.put(0, 1)  # not cumulative
        count = lookup1_values(entries, dimensions) if lookup == 1 else entries * dimensions
        for i in range(count):
            b.put((values[i] if values else i) % (1 << value_bits), value_bits)


def floor1(b, rangebits, xs):
    """One partition of class 0: two dimensions, one subclass bit, a master book."""
    b.put(1, 16)  # floor type 1
    b.put(1, 5)  # partitions
    b.put(0, 4)  # the partition's class
    b.put(len(xs) - 1, 3)  # class dimensions
    b.put(1, 2)  # subclass bits
    b.put(0, 8)  # master book
    b.put(0, 8)  # subclass 0: no book
    b.put(1 + 1, 8)  # subclass 1: book 1
    b.put(1, 2)  # multiplier 2: Y in 0..127
    b.put(rangebits, 4)
    for x in xs:
        b.put(x, rangebits)


def residue(b, kind, end, books):
    """Two classes: class 0 codes nothing, class 1 one book per pass in `books`."""
    b.put(kind, 16)
    b.put(0, 24)  # begin
    b.put(end, 24)
    b.put(8 - 1, 24)  # partition size
    b.put(2 - 1, 6)  # classifications
    b.put(0, 8)  # class book: book 0, one dimension, two entries
    cascade = [0, (1 << len(books)) - 1]
    for c in cascade:
        b.put(c & 7, 3)
        b.put(1 if c >> 3 else 0, 1)
        if c >> 3:
            b.put(c >> 3, 5)
    for c in cascade:
        for bit in range(8):
            if c >> bit & 1:
                b.put(books[bit], 8)


def setup(channels, kind, two_modes, submaps):
    b = Bits()
    for ch in b"\x05vorbis":
        b.put(ch, 8)
    books = [
        lambda: codebook(b, 1, [1, 1]),  # class and floor book
        lambda: codebook(b, 1, [1, 2, 3, 3], ordered=True),  # floor book
        lambda: codebook(b, 2, [2, 2, 2, 2], lookup=1, values=[0, 1]),  # 2 x 2 lattice
        lambda: codebook(b, 2, [1, 0, 2, 0, 3, 3], lookup=2, value_bits=2),  # sparse, listed
    ]
    b.put(len(books) - 1, 8)
    for write in books:
        write()
    b.put(0, 6)  # one time-domain entry
    b.put(0, 16)
    b.put(0, 6)  # one floor
    floor1(b, 5, [12, 4])
    b.put(0, 6)  # one residue
    residue(b, kind, 32, [2, 3])
    b.put(0, 6)  # one mapping
    b.put(0, 16)  # mapping type 0
    b.put(1 if submaps > 1 else 0, 1)
    if submaps > 1:
        b.put(submaps - 1, 4)
    if channels > 1:
        b.put(1, 1)
        b.put(0, 8)  # one coupling step: magnitude 0, angle 1
        b.put(0, ilog(channels - 1))
        b.put(1, ilog(channels - 1))
    else:
        b.put(0, 1)
    b.put(0, 2)  # reserved
    if submaps > 1:
        for channel in range(channels):
            b.put(submaps - 1 - channel, 4)  # the last submaps, so every one is in the table
    for _ in range(submaps):
        b.put(0, 8)  # the submap's time entry
        b.put(0, 8)  # floor 0
        b.put(0, 8)  # residue 0
    modes = [0, 1] if two_modes else [0]
    b.put(len(modes) - 1, 6)
    for blockflag in modes:
        b.put(blockflag, 1)
        b.put(0, 16)
        b.put(0, 16)
        b.put(0, 8)  # mapping 0
    b.put(1, 1)  # framing
    return b.bytes()


def identification(channels, rate, short_exp, long_exp):
    return (b"\x01vorbis" + struct.pack("<IBIiiiB", 0, channels, rate, 0, 0, 0,
                                        short_exp | long_exp << 4) + b"\x01")


def comments(vendor, tags):
    out = b"\x03vorbis" + struct.pack("<I", len(vendor)) + vendor + struct.pack("<I", len(tags))
    for tag in tags:
        out += struct.pack("<I", len(tag)) + tag
    return out + b"\x01"


def crc(data):
    value = 0
    for byte in data:
        value ^= byte << 24
        for _ in range(8):
            value = ((value << 1) ^ 0x04C11DB7 if value & 0x80000000 else value << 1) & 0xFFFFFFFF
    return value


def page(packets, sequence, granule, flags):
    lacing = bytearray()
    for p in packets:
        lacing += b"\xff" * (len(p) // 255) + bytes([len(p) % 255])
    header = struct.pack("<4sBBqIIIB", b"OggS", 0, flags, granule, 0x5eed, sequence, 0,
                         len(lacing)) + bytes(lacing)
    body = b"".join(packets)
    checksum = crc(header + body)
    return header[:22] + struct.pack("<I", checksum) + header[26:] + body


def audio_packets(rng, count, two_modes):
    packets = []
    for i in range(count):
        p = bytearray(rng.randbytes(rng.randint(3, 12)))
        p[0] &= 0xFE  # an audio packet
        if two_modes:
            p[0] = (p[0] & ~0x02) | ((i % 2) << 1)  # alternate short and long blocks
        packets.append(bytes(p))
    return packets


def stream(rng, channels, kind, two_modes, packets, submaps=1):
    head = page([identification(channels, 22050, 6, 7 if two_modes else 6)], 0, 0, 0x02)
    head += page([comments(b"seed", [b"TITLE=small"]),
                  setup(channels, kind, two_modes, submaps)], 1, 0, 0x00)
    audio = audio_packets(rng, packets, two_modes)
    return head + page(audio, 2, 32 * (packets - 1), 0x04)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "ogg")
    rng = random.Random(7)
    seeds = {
        "small-mono-residue0.ogg": (1, 0, False, 6, 1),
        "small-mono-residue1.ogg": (1, 1, True, 8, 1),
        "small-stereo-residue2.ogg": (2, 2, True, 10, 1),
        "small-stereo-residue1.ogg": (2, 1, False, 6, 1),
        # The most submaps the decoder holds (the format allows one more).
        "small-15-submaps.ogg": (2, 1, True, 6, 15),
    }
    for name, (channels, kind, two_modes, packets, submaps) in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(stream(rng, channels, kind, two_modes, packets, submaps))


if __name__ == "__main__":
    main()
