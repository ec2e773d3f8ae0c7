// Which display adapter a PC carries. `brindle` is built with one of them
// (EGA/VGA unless the build option BRINDLE_HERCULES is on); tests build both.
#pragma once

namespace platform::video {

enum class Adapter { Vga, Hercules };

#ifdef BRINDLE_ADAPTER_HERCULES
constexpr Adapter kBuiltAdapter = Adapter::Hercules;
#else
constexpr Adapter kBuiltAdapter = Adapter::Vga;
#endif

}  // namespace platform::video
