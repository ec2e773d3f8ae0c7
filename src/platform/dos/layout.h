// Byte layouts the DOS keeps in emulated memory: its own area in low memory,
// the memory control blocks, the program segment prefix and the MZ header.
// Every offset is named once here; the code reads and writes through them.
#pragma once

#include <cstdint>

namespace platform::dos {

// Low memory: vector table at 0000:0000, BIOS data area at 0040:0000, the
// DOS area from 0060:0000 with the interrupt stubs, and the MCB chain from
// kFirstMcb up to the top of conventional memory.
constexpr uint16_t kDosSegment = 0x0060;
constexpr uint16_t kFirstMcb = 0x0080;
// Interrupt handler stubs in the DOS segment, 16 bytes apart.
constexpr uint16_t kStubInt20 = 0x0000;
constexpr uint16_t kStubInt21 = 0x0010;
constexpr uint16_t kStubInt22 = 0x0020;
constexpr uint16_t kStubInt23 = 0x0030;
constexpr uint16_t kStubInt24 = 0x0040;
constexpr uint16_t kStubInt27 = 0x0050;
constexpr uint16_t kStubInt29 = 0x0060;
constexpr uint16_t kStubIret = 0x0070;  // a lone IRET for the DOS's idle vectors
constexpr uint16_t kDefaultDta = 0x0080;  // 128-byte DTA of the host process (not a PSP)
constexpr uint16_t kStubInt00 = 0x0100;   // divide overflow

// Memory control block: the paragraph before every block.
namespace mcb {
constexpr uint16_t kSignature = 0x00;  // 'M' inside the chain, 'Z' for the last block
constexpr uint16_t kOwner = 0x01;      // PSP segment of the owner; 0 when free
constexpr uint16_t kSize = 0x03;       // paragraphs in the block, this one not counted
constexpr uint16_t kName = 0x08;       // owner's program name, 8 bytes, NUL-padded
constexpr uint8_t kMiddle = 'M';
constexpr uint8_t kLast = 'Z';
constexpr uint16_t kFree = 0x0000;
constexpr uint16_t kSystem = 0x0008;   // owner of blocks obtained with no process yet
}  // namespace mcb

// Program segment prefix: the 256 bytes in front of every program.
namespace psp {
constexpr uint16_t kParagraphs = 0x10;
constexpr uint16_t kInt20 = 0x00;           // CD 20
constexpr uint16_t kMemoryTop = 0x02;       // first segment beyond the program's block
constexpr uint16_t kTerminateVector = 0x0A; // INT 22h at load time
constexpr uint16_t kBreakVector = 0x0E;     // INT 23h at load time
constexpr uint16_t kErrorVector = 0x12;     // INT 24h at load time
constexpr uint16_t kParent = 0x16;          // parent's PSP segment
constexpr uint16_t kHandleTable = 0x18;     // 20 bytes of open-file numbers, FFh unused
constexpr uint16_t kEnvironment = 0x2C;     // environment segment
constexpr uint16_t kSavedStack = 0x2E;      // SS:SP at the last INT 21h call, as a far pointer
constexpr uint16_t kHandleCount = 0x32;     // size of the handle table
constexpr uint16_t kHandlePointer = 0x34;   // far pointer to the handle table
constexpr uint16_t kPreviousPsp = 0x38;     // FFFF:FFFF
constexpr uint16_t kVersion = 0x40;         // DOS version the program sees
constexpr uint16_t kDispatch = 0x50;        // CD 21 CB: INT 21h and RETF
constexpr uint16_t kFcb1 = 0x5C;
constexpr uint16_t kFcb2 = 0x6C;
constexpr uint16_t kTailLength = 0x80;      // length of the command tail
constexpr uint16_t kTail = 0x81;            // its text, then CR
constexpr uint16_t kHandles = 20;
constexpr uint8_t kUnusedHandle = 0xFF;
constexpr uint16_t kMaxTail = 126;          // characters before the CR
}  // namespace psp

// MZ executable header, in 16-bit words from the start of the file.
namespace mz {
constexpr uint16_t kSignature = 0x00;    // "MZ" (or "ZM")
constexpr uint16_t kLastPage = 0x02;     // bytes in the last 512-byte page, 0 for a full one
constexpr uint16_t kPages = 0x04;        // 512-byte pages in the file, the last one counted
constexpr uint16_t kRelocations = 0x06;  // relocation entries
constexpr uint16_t kHeaderParagraphs = 0x08;
constexpr uint16_t kMinAlloc = 0x0A;     // extra paragraphs the program needs
constexpr uint16_t kMaxAlloc = 0x0C;     // extra paragraphs the program wants
constexpr uint16_t kSs = 0x0E;           // relative to the load segment
constexpr uint16_t kSp = 0x10;
constexpr uint16_t kChecksum = 0x12;
constexpr uint16_t kIp = 0x14;
constexpr uint16_t kCs = 0x16;           // relative to the load segment
constexpr uint16_t kRelocationTable = 0x18;
constexpr uint16_t kHeaderSize = 0x1C;   // the fixed part
}  // namespace mz

// The parameter block of INT 21h function 4B00h at ES:BX.
namespace exec_block {
constexpr uint16_t kEnvironment = 0x00;  // segment, 0 for a copy of the parent's
constexpr uint16_t kTail = 0x02;         // far pointer to the command tail (length byte, text, CR)
constexpr uint16_t kFcb1 = 0x06;
constexpr uint16_t kFcb2 = 0x0A;
}  // namespace exec_block

// A DTA as functions 4Eh and 4Fh fill it. The first 21 bytes are the
// DOS's own: what it needs to go on with the search (the folder as a number
// in the DOS's table of searched folders; where to go on is the name at
// kName, so files deleted meanwhile shift nothing).
namespace find_dta {
constexpr uint16_t kDrive = 0x00;       // 3 (C:) once a search has started here
constexpr uint16_t kTemplate = 0x01;    // 11 bytes: the name searched for, FCB form
constexpr uint16_t kAttributes = 0x0C;  // the attributes searched for
constexpr uint16_t kFolder = 0x0D;      // word: the folder's number
constexpr uint16_t kFound = 0x15;       // attributes of the entry found
constexpr uint16_t kTime = 0x16;        // word
constexpr uint16_t kDate = 0x18;        // word
constexpr uint16_t kSize = 0x1A;        // dword
constexpr uint16_t kName = 0x1E;        // 13 bytes: "NAME.EXT", NUL-padded
constexpr uint16_t kNameSize = 13;
constexpr uint8_t kDriveC = 3;
}  // namespace find_dta

// File attributes (functions 43h, 4Eh, 3Ch).
namespace attribute {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolume = 0x08;
constexpr uint8_t kFolder = 0x10;
constexpr uint8_t kArchive = 0x20;
}  // namespace attribute

// A file control block as function 29h and the PSP keep it (the first 12
// bytes; the rest is the FCB functions', which this DOS does not provide).
namespace fcb {
constexpr uint16_t kDrive = 0x00;   // 0 the default drive, 1 A:, 3 C:
constexpr uint16_t kName = 0x01;    // 8 bytes, then the extension's 3
constexpr uint16_t kNameSize = 11;
}  // namespace fcb

// The version that function 30h reports: 5.0.
constexpr uint8_t kVersionMajor = 5;
constexpr uint8_t kVersionMinor = 0;

// Largest environment block, as DOS limits it.
constexpr uint32_t kMaxEnvironment = 32768;

}  // namespace platform::dos
