// The libFuzzer entry of one target; AREALYX_FUZZ_BODY names its body.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    arealyx::fuzz::AREALYX_FUZZ_BODY(data, size);
    return 0;
}
