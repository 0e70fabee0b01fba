# The benchmark formulas (formulas.txt, second column) as precompiled Python code evaluated
# with the variables of variables.txt, each as many times as asked. With a fourth argument,
# writes each formula's value there, one line each, for run.sh to compare with the other sides.
import sys
import time

formulas_file, variables_file, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
env = {}
for line in open(variables_file, encoding="utf-8"):
    cols = line.rstrip("\n").split("\t")
    if len(cols) < 3:
        continue
    env[cols[0]] = float(cols[2]) if cols[1] == "N" else cols[2]
codes = [compile(line.rstrip("\n").split("\t")[1], "<formula>", "eval")
         for line in open(formulas_file, encoding="utf-8") if "\t" in line]


def shown(v):
    if isinstance(v, bool):
        return ".T." if v else ".F."
    if isinstance(v, (int, float)):
        return "%.12g" % v
    return str(v)


if len(sys.argv) > 4:
    with open(sys.argv[4], "w", encoding="utf-8") as out:
        for i, code in enumerate(codes, 1):
            out.write("%d\t%s\n" % (i, shown(eval(code, env))))

check = 0.0
start = time.process_time()
for _ in range(rounds):
    for code in codes:
        v = eval(code, env)
        if isinstance(v, (int, float)) and not isinstance(v, bool):
            check += v
secs = time.process_time() - start
print("python %.3f %d (check %.0f)" % (secs, rounds * len(codes), check))
