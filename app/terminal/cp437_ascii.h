// Plain ASCII stand-ins for the 256 characters of code page 437, for a
// terminal whose locale is not UTF-8: letters without their accents, box
// lines as - | = and +, shades as . : % and blocks as # _ [ ] ".
#pragma once

namespace app {

inline constexpr char Cp437AsciiStandIns[] =
    " oov***.#o#mfdd*"  // 00h..0Fh
    "><|!PS_|^v><L-^v"  // 10h..1Fh
    " !\"#$%&'()*+,-./"  // 20h..2Fh
    "0123456789:;<=>?"  // 30h..3Fh
    "@ABCDEFGHIJKLMNO"  // 40h..4Fh
    "PQRSTUVWXYZ[\\]^_"  // 50h..5Fh
    "`abcdefghijklmno"  // 60h..6Fh
    "pqrstuvwxyz{|}~^"  // 70h..7Fh
    "CueaaaaceeeiiiAA"  // 80h..8Fh
    "EaAooouuyOUcLYPf"  // 90h..9Fh
    "aiounNao?--24!<>"  // A0h..AFh
    ".:%|++++++|+++++"  // B0h..BFh
    "++++-++++++++=++"  // C0h..CFh
    "+++++++++++#_[]\""  // D0h..DFh
    "aBGpSsutFOOd8fen"  // E0h..EFh
    "=+><()/~o..vn2# ";  // F0h..FFh

static_assert(sizeof Cp437AsciiStandIns == 256 + 1, "one stand-in per character");

}  // namespace app
