#pragma once

#include <QUuid>

using Identifier = QUuid;
// A random (version 4) identifier, unique for all practical purposes.
Identifier newIdentifier();
