// SPDX-License-Identifier: GPL-2.0-or-later
// Anchor for the shared precompiled test header.
