#!/usr/bin/env python3
"""Writes the machine target's seeds, corpus/machine/*.bin: short programs
in its record format (machine_fuzz.cpp: op, select, a, b, value, count; eight
bytes, little-endian words), each a path the show's code takes.

    tests/fuzz/make_machine_seeds.py
"""
import os
import struct

OPS = ["OutByte", "InByte", "OutWord", "OutString", "ReadByte", "WriteByte", "WriteWord",
       "FillBytes", "CopyBytes", "SetVideoMode", "ReadFont", "PushKey", "ReadKey",
       "WriteCharacter", "Advance", "Interrupts", "WaitForRetrace", "Observe", "Compose",
       "SetBlinkEnable"]
SEGMENTS = {0xA000: 0, 0xB000: 1, 0xB800: 2, 0xF000: 3, 0xA800: 4}


def record(op, select=0, a=0, b=0, value=0, count=0):
    return struct.pack("<BBHHBB", OPS.index(op), select, a, b, value, count)


def port(number):
    """The select byte of a port in 3C0h..3DFh."""
    assert 0x3C0 <= number <= 0x3DF
    return number - 0x3C0


def out(number, value):
    return record("OutByte", port(number), value=value)


def indexed(index_port, index, value):
    return out(index_port, index) + out(index_port + 1, value)


def fill(segment, offset, value, count_plus_one_shifted):
    """A fill of ((count + 1) << shift) - 1 bytes, given as (count, shift)."""
    count, shift = count_plus_one_shifted
    return record("FillBytes", SEGMENTS[segment] | shift << 3, a=offset, value=value, count=count)


def mode13h_fill_compose():
    seed = record("SetVideoMode", value=0x13)
    seed += out(0x3C8, 5) + out(0x3C9, 63) + out(0x3C9, 0) + out(0x3C9, 0)
    seed += fill(0xA000, 0, 5, (249, 8))  # 63,999 bytes of colour 5
    seed += record("WaitForRetrace") + record("Compose")
    return seed


def unchained_planes_panning():
    seed = record("SetVideoMode", value=0x13)
    seed += indexed(0x3C4, 0x04, 0x06)  # Memory Mode: chain-4 off
    seed += indexed(0x3D4, 0x14, 0x00) + indexed(0x3D4, 0x17, 0xE3)  # byte mode
    seed += indexed(0x3D4, 0x13, 80)  # Offset: 640 pixels a line
    for plane in range(4):
        seed += indexed(0x3C4, 0x02, 1 << plane)  # Map Mask
        seed += fill(0xA000, plane * 1000, 16 + plane, (255, 7))
    seed += indexed(0x3D4, 0x0C, 0x00) + indexed(0x3D4, 0x0D, 0x51)  # start address
    seed += record("InByte", port(0x3DA)) + out(0x3C0, 0x33) + out(0x3C0, 2)  # panning 2
    seed += record("Observe", value=1)
    seed += record("WaitForRetrace") + record("WaitForRetrace", value=1)
    seed += record("Advance", a=359200 >> 4, value=4 + 2)  # a few refreshes
    seed += record("Compose")
    return seed


def text_teletype_keys():
    seed = record("SetVideoMode", value=0x03)
    for line in range(30):  # past the bottom: the screen scrolls
        for character in b"BBS %d\r\n" % line:
            seed += record("WriteCharacter", value=character)
    seed += indexed(0x3D4, 0x0A, 0x20)  # cursor off
    seed += indexed(0x3D4, 0x0E, 0x07) + indexed(0x3D4, 0x0F, 0xCF)  # cursor address
    for key in range(20):  # more than the queue holds
        seed += record("PushKey", a=0x3920 + key)
    seed += record("ReadKey") * 3
    seed += record("ReadKey", value=1, count=5, a=0x1C0D)  # waits five frames for Enter
    seed += record("Compose") + record("SetBlinkEnable", value=0) + record("Compose")
    return seed


def font_copy_odd_modes():
    seed = record("SetVideoMode", value=0x03)
    seed += record("ReadFont", value=3, a=8 * 65)
    seed += record("CopyBytes", SEGMENTS[0xF000] | 3 << 3, a=0xFA6E, value=0, count=127)
    seed += record("OutString", port(0x3C4), a=0, count=16)
    for mode in (0x12, 0x7F, 0x00, 0x13):
        seed += record("SetVideoMode", value=mode) + record("Compose")
    seed += record("Interrupts", value=1) + record("WaitForRetrace") + record("Interrupts")
    return seed


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "machine")
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    for make in (mode13h_fill_compose, unchained_planes_panning, text_teletype_keys, font_copy_odd_modes):
        with open(os.path.join(folder, make.__name__.replace("_", "-") + ".bin"), "wb") as seed:
            seed.write(make())


if __name__ == "__main__":
    main()
