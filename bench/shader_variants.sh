#!/bin/bash
# Counts the shader variants llvmpipe compiles for the game's frames, and which of the game's
# draws made each: a gdb breakpoint on LLVM's creation of an execution engine (llvmpipe makes
# one per fragment, vertex or set-up variant and keeps it, with its code, for the life of the
# context), with the first of the game's functions on the stack at each.
#
# usage: shader_variants.sh SECONDS [OUTFILE]
# env:   DISPLAY (an Xvfb of 1080x1920x24 that you started), LIFTLOAD (the game's executable;
#        default build/release/src/liftload, built with its symbols)
# needs: gdb, Mesa's llvmpipe on libLLVM-15 (the breakpoint's symbol is LLVM 15's)
# The variants' kinds are told apart by llvmpipe's caller of the engine's creation, whose
# addresses are the driver's own: the summary groups them by that address.
S=${1:-20}; OUT=${2:-$(mktemp)}
B=${LIFTLOAD:-build/release/src/liftload}
F=$(mktemp -d)
cat > "$F/gdb" <<'EOF'
set pagination off
set breakpoint pending on
set print frame-arguments none
handle SIGPIPE nostop noprint
break _ZN4llvm13EngineBuilder6createEPNS_13TargetMachineE
commands
silent
printf "=== engine\n"
bt 30
continue
end
run
EOF
SDL_AUDIODRIVER=dummy LP_NUM_THREADS=${LP_NUM_THREADS:-2} MESA_SHADER_CACHE_DIR="$F/cache" \
  timeout -s INT "$S" gdb -q -batch -x "$F/gdb" --args "$B" --data-dir "$F/data" > "$OUT" 2>&1
echo "engines: $(grep -c '^=== engine' "$OUT")"
awk '/^=== engine/{if(n)print k" | "g; n=1; k=""; g=""; c=0; next}
     /^#3 /{k=$2}
     /liftload::/ && c<3 {sub(/\(.*/,""); sub(/.* in /,""); g=g (g?" <- ":"") $NF; c++}
     END{if(n)print k" | "g}' "$OUT" | sort | uniq -c | sort -rn
rm -rf "$F"
