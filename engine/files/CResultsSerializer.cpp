// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/CResultsSerializer.h"

// A parent, when given, deletes this serializer during its own destruction.
CResultsSerializer::CResultsSerializer(QObject* parent) : QObject(parent) {}

CResultsSerializer::~CResultsSerializer() = default;
