// SPDX-License-Identifier: GPL-2.0-or-later
// All of the window tests' support in one include.
#pragma once

#include "modal_answers.h"
#include "scripted_server.h"
#include "who_table.h"
#include "window.h"
