// What the browser build's C++ library (Emscripten 3.1.6's libc++) lacks of C++20 and the code
// uses, in the forms the code calls; included before every source of that build only. Where
// the library has a piece (its feature macro says so), this adds nothing.
#pragma once

#ifdef __cplusplus

#include <version>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

#if !defined(__cpp_lib_ranges)
namespace std::ranges {

template <class Range, class Predicate> bool any_of(Range&& range, Predicate predicate) {
    return std::any_of(std::begin(range), std::end(range), predicate);
}

template <class Range, class Predicate> bool none_of(Range&& range, Predicate predicate) {
    return std::none_of(std::begin(range), std::end(range), predicate);
}

template <class Range, class Predicate> auto find_if(Range&& range, Predicate predicate) {
    return std::find_if(std::begin(range), std::end(range), predicate);
}

template <class Range, class T> auto find(Range&& range, const T& value) {
    return std::find(std::begin(range), std::end(range), value);
}

template <class Range, class Compare> void stable_sort(Range&& range, Compare compare) {
    std::stable_sort(std::begin(range), std::end(range), compare);
}

template <class Range, class Compare> void sort(Range&& range, Compare compare) {
    std::sort(std::begin(range), std::end(range), compare);
}

template <class Range> void reverse(Range&& range) {
    std::reverse(std::begin(range), std::end(range));
}

} // namespace std::ranges
#endif

#if !defined(__cpp_lib_bit_cast)
namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) To
    bit_cast(const From& from)
noexcept {
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

} // namespace std
#endif

#endif
