// Tag definitions the index tests build their bags from.
#pragma once

#include <string>

#include "runtime/tables/cdx.h"

namespace cdxtest {

// The tests set unique, candidate, descending or a FOR expression on the returned copy.
inline rt::tables::CdxTagDef charTag(const std::string& name, int len, const std::string& key = "NOMBRE") {
    rt::tables::CdxTagDef d;
    d.name = name;
    d.keyExpr = key;
    d.keyLen = len;
    return d;
}

// The length is fixed, to match keys made by cdxkey::number.
inline rt::tables::CdxTagDef numberTag(const std::string& name, const std::string& key) {
    rt::tables::CdxTagDef d;
    d.name = name;
    d.keyExpr = key;
    d.type = rt::tables::KeyType::Numeric;
    d.keyLen = rt::tables::cdxkey::kNumericLen;
    return d;
}

}  // namespace cdxtest
