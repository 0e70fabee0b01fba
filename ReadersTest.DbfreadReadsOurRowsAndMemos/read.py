import sys, dbfread
t = dbfread.DBF(sys.argv[1])
for r in t:
    print('|'.join(['%s' % r['NAME'], '%.2f' % r['AMOUNT'], str(r['DAY']), str(r['OK']), r['NOTE'][:12], str(len(r['NOTE'])), str(r['COUNT']), '%.2f' % r['RATE']]))
