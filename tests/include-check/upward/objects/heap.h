// The object heap.
#pragma once
