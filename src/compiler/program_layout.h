// How a compiled program lies in memory: one DOS block holding the code
// segment (the code, then its constants) and, right after the code's
// paragraphs, a 64 KiB data segment that is also the stack segment
// (DS = SS = ES at every standard procedure call the program makes).
//
// Data segment:
//   0000h  the line-number cell
//   0002h  the caller's SS, 0004h its SP (the program returns to tb.exe)
//   0010h  one byte per cached string literal: nonzero once its string is made
//   ...    room the run-time system's procedures use below the program's SP
//   floor  the lowest SP the program's own code may reach: a procedure whose
//          frame and expression stack would go below it is "stack overflow"
//   ...    the stack, growing down
//   G      the globals frame: the main program's variables and temporaries,
//          then the PID cells of the cached string literals
//   FFF0h  the PID register (16 bytes, the last ones of the segment)
// Every PID the program holds lies between SS:SP and the PID register, where
// the collector looks for them.
#pragma once

#include <cstdint>

namespace compiler::layout {

// Code segment
constexpr uint16_t kEntry = 0x0000;
constexpr uint32_t kMaxCode = 0xFFF0;

// Data segment
constexpr uint16_t kLineCell = 0x0000;
constexpr uint16_t kSavedSs = 0x0002;
constexpr uint16_t kSavedSp = 0x0004;
constexpr uint16_t kLiteralFlags = 0x0010;
constexpr uint16_t kMaxCachedLiterals = 512;
// Below SP: the far return address and link-trap frame of a call, the few
// PID slots a procedure reserves, the divide-error interrupt's frame.
constexpr uint16_t kRuntimeReserve = 512;
constexpr uint16_t kPidRegister = 0xFFF0;
constexpr uint16_t kPidSize = 16;
constexpr uint32_t kDataParagraphs = 0x1000;  // 64 KiB

}  // namespace compiler::layout
