// The header's columns by name, for every method's row format.
#include <algorithm>
#include <string>

#include "schedule_layout.h"

namespace korvane::batch {

FoundColumns findColumns(const std::vector<std::string_view>& header,
                         std::span<const std::string_view> names, std::int64_t line) {
    FoundColumns found;
    found.fields.assign(names.size(), kUnset);
    for (std::size_t f = 0; f < header.size(); ++f) {
        const auto name = static_cast<std::size_t>(
            std::find(names.begin(), names.end(), header[f]) - names.begin());
        if (name == names.size()) {
            found.carried.push_back(f);
            continue;
        }
        if (found.fields[name] != kUnset)
            throw csv::Error(line, {KORVANE_TEXT("batch",
                                                 "the header has column %1 twice "
                                                 "(fields %2 and %3)"),
                                    {std::string(header[f]), std::to_string(found.fields[name] + 1),
                                     std::to_string(f + 1)}});
        found.fields[name] = f;
    }
    return found;
}

std::size_t firstCarried(const std::vector<std::string_view>& header, const FoundColumns& found,
                         std::string_view name) {
    for (const std::size_t f : found.carried)
        if (header[f] == name) return f;
    return kUnset;
}

void requireColumns(std::span<const std::string_view> names, std::span<const std::size_t> fields,
                    std::int64_t line, Text lacking) {
    std::string missing;
    std::string all;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!all.empty()) all += ',';
        all += names[i];
        if (fields[i] != kUnset) continue;
        if (!missing.empty()) missing += ", ";
        missing += names[i];
    }
    if (!missing.empty()) throw csv::Error(line, {lacking, {missing, all}});
}

}  // namespace korvane::batch
