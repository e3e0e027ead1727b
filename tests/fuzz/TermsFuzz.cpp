// Terms CSV files of the localisation.
#include "FuzzSupport.h"

#include "platform/loc/TermTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pw::fuzz::Quiet();
    pw::TermTable table;
    table.Parse(pw::fuzz::Text(data, size), "terms/fuzz.csv");
    return 0;
}
