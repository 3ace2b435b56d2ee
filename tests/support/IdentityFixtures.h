#pragma once

#include "platform/FileIdentity.h"

// Every field the same, the birth time too: what a scan recorded is exactly what the entry says.
inline bool identical(const platform::FileIdentity& a, const platform::FileIdentity& b)
{
    return a.device == b.device && a.inode == b.inode && a.type == b.type &&
           a.birthNanoseconds == b.birthNanoseconds;
}
