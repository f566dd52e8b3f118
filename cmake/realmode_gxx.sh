#!/bin/sh
# The compiler launcher of real-mode images in a tree whose host compiler is not g++:
#   realmode_gxx.sh G++ HOST_COMPILER ARGUMENT...
# runs G++ with the ARGUMENTs that CMake gave the host compiler.
gxx=$1
shift 2
exec "$gxx" "$@"
