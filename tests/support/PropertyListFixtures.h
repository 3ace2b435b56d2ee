#pragma once

#include <QByteArray>
#include <QList>
#include <QVariant>

// Property-list bytes for fixtures, written by libplist itself. Maps, lists, texts, booleans, integers,
// reals and byte arrays are supported.
QByteArray xmlPropertyList(const QVariant& value);
QByteArray binaryPropertyList(const QVariant& value);

// A binary property list of `depth` arrays nested in one another, built by hand so that no recursive
// writer is involved.
QByteArray nestedBinaryArrays(int depth);
// A binary property list of the given encoded objects, referenced by one-byte indexes; object 0 is the
// root. For hand-made malformed input.
QByteArray rawBinaryPropertyList(const QList<QByteArray>& objects);
// A binary property list of `levels` arrays, each referring `fanOut` times (at most 14) to the next one,
// the last to an integer: a few bytes that expand to fanOut^levels nodes when every reference is copied.
QByteArray sharedReferenceArrays(int levels, int fanOut);
// A binary property list whose root array refers `references` times to one ASCII text of `textBytes`
// bytes: a small file whose conversion copies references * textBytes bytes.
QByteArray repeatedTextReferences(int references, int textBytes);
