-- The benchmark formulas (formulas.txt, first column) translated to Lua by the parser below,
-- compiled once with load and evaluated with the variables of variables.txt, each as many
-- times as asked. Prints "lua SECONDS EVALUATIONS (check SUM)"; with a fourth argument, writes
-- each formula's value there, one line each, for run.sh to compare with the other sides.
--   lua5.4 formula_bench.lua FORMULAS VARIABLES ROUNDS [RESULTS]
--
-- The translation keeps the formula's meaning: operators Lua has become Lua's, the functions
-- are the small library below, written as a Lua programmer would. The types of variables.txt
-- tell sums of numbers from joins of texts. Where the formula language differs from Lua, a
-- helper keeps its rule: "=" and "!=" on texts compare up to the right side's length, "$" is a
-- plain substring test, ROUND rounds half away from zero. IIF(c, a, b) becomes "c and a or b"
-- when a is a number or a text (never false nor nil), else a call of IIF.

local formulas_file, variables_file, rounds, results_file = arg[1], arg[2], tonumber(arg[3]), arg[4]

-- --- the library the formulas call -----------------------------------------------------------

local function texts_equal(a, b)
  if type(a) == "string" and type(b) == "string" then return a:sub(1, #b) == b end
  return a == b
end

local function round(x, d)
  local m = 10 ^ (d or 0)
  local r = math.floor(math.abs(x) * m + 0.5) / m
  if x < 0 then r = -r end
  return r
end

local library = {
  EQ = texts_equal,
  NE = function(a, b) return not texts_equal(a, b) end,
  INSTR = function(a, b) return string.find(b, a, 1, true) ~= nil end,
  IIF = function(c, a, b) if c then return a else return b end end,
  ROUND = round,
  INT = function(x) if x >= 0 then return math.floor(x) else return math.ceil(x) end end,
  ABS = math.abs,
  MAX = math.max,
  MIN = math.min,
  UPPER = string.upper,
  LOWER = string.lower,
  TRIM = function(s) return (s:gsub(" +$", "")) end,
  RTRIM = function(s) return (s:gsub(" +$", "")) end,
  LTRIM = function(s) return (s:gsub("^ +", "")) end,
  ALLTRIM = function(s) return (s:gsub("^ +", ""):gsub(" +$", "")) end,
  LEN = function(s) return #s end,
  SUBSTR = function(s, from, count)
    if count then return s:sub(from, from + count - 1) end
    return s:sub(from)
  end,
}

-- --- the translator: formula text to a Lua expression ------------------------------------------

local function tokens(text)
  local out, i, n = {}, 1, #text
  local words = { [".AND."] = "and", [".OR."] = "or", [".NOT."] = "not", [".T."] = "true", [".F."] = "false" }
  local symbols = { "==", "!=", "<>", "<=", ">=", "**", "=", "#", "<", ">", "$", "+", "-", "*", "/", "%", "^", "(", ")", ",", "!" }
  while i <= n do
    local c = text:sub(i, i)
    if c:match("%s") then
      i = i + 1
    elseif c:match("[%d]") or (c == "." and text:sub(i + 1, i + 1):match("%d")) then
      local num = text:match("^%d*%.?%d*", i)
      out[#out + 1] = { kind = "number", text = num }
      i = i + #num
    elseif c == '"' or c == "'" then
      local close = text:find(c, i + 1, true)
      if not close then error("unclosed text in " .. text) end
      out[#out + 1] = { kind = "string", text = text:sub(i + 1, close - 1) }
      i = close + 1
    elseif c:match("[%a_]") then
      local name = text:match("^[%w_]+", i)
      out[#out + 1] = { kind = "name", text = name:upper() }
      i = i + #name
    else
      local word = c == "." and text:match("^%.%a+%.", i)
      if word and words[word:upper()] then
        out[#out + 1] = { kind = "word", text = words[word:upper()] }
        i = i + #word
      else
        local found
        for _, s in ipairs(symbols) do
          if text:sub(i, i + #s - 1) == s then found = s break end
        end
        if not found then error("unexpected '" .. c .. "' in " .. text) end
        out[#out + 1] = { kind = "symbol", text = found }
        i = i + #found
      end
    end
  end
  out[#out + 1] = { kind = "end", text = "" }
  return out
end

-- Each parse step returns the Lua text and the type of its value: "N" number, "C" text, "L"
-- logical, "?" unknown. A name's type is the one variables.txt gives it.
local results_of = { ROUND = "N", INT = "N", ABS = "N", MAX = "N", MIN = "N", LEN = "N",
                     UPPER = "C", LOWER = "C", TRIM = "C", RTRIM = "C", LTRIM = "C", ALLTRIM = "C", SUBSTR = "C" }

local function translate(text, types)
  local toks, at = tokens(text), 1
  local function peek() return toks[at] end
  local function take() at = at + 1 return toks[at - 1] end
  local function expect(s)
    local t = take()
    if t.text ~= s then error("expected '" .. s .. "' in " .. text) end
  end
  local function is(kind, s) local t = peek() return t.kind == kind and t.text == s end

  local orExpr
  local function call(name)
    local args, kinds = {}, {}
    if not is("symbol", ")") then
      repeat
        args[#args + 1], kinds[#kinds + 1] = orExpr()
      until not (is("symbol", ",") and take())
    end
    expect(")")
    if name == "IIF" and #args == 3 then
      local kind = kinds[2] == kinds[3] and kinds[2] or "?"
      -- "c and a or b" is IIF only when a can be neither false nor nil.
      if kinds[2] == "N" or kinds[2] == "C" then
        return "(" .. args[1] .. " and " .. args[2] .. " or " .. args[3] .. ")", kind
      end
      return "IIF(" .. table.concat(args, ", ") .. ")", kind
    end
    return name .. "(" .. table.concat(args, ", ") .. ")", results_of[name] or "?"
  end
  local function primary()
    local t = take()
    if t.kind == "number" then return t.text, "N" end
    if t.kind == "string" then return string.format("%q", t.text), "C" end
    if t.kind == "word" and (t.text == "true" or t.text == "false") then return t.text, "L" end
    if t.kind == "name" then
      if is("symbol", "(") then take() return call(t.text) end
      return t.text, types[t.text] or "?"
    end
    if t.kind == "symbol" and t.text == "(" then
      local e, k = orExpr()
      expect(")")
      return "(" .. e .. ")", k
    end
    error("unexpected '" .. t.text .. "' in " .. text)
  end
  local function unary()
    if is("symbol", "-") then take() local e = unary() return "(-" .. e .. ")", "N" end
    if is("symbol", "+") then take() return unary() end
    return primary()
  end
  local function power()
    local e, k = unary()
    while is("symbol", "^") or is("symbol", "**") do
      take()
      e, k = "(" .. e .. " ^ " .. (unary()) .. ")", "N"
    end
    return e, k
  end
  local function product()
    local e, k = power()
    while is("symbol", "*") or is("symbol", "/") or is("symbol", "%") do
      local op = take().text
      e, k = "(" .. e .. " " .. op .. " " .. (power()) .. ")", "N"
    end
    return e, k
  end
  local function sum()
    local e, k = product()
    while is("symbol", "+") or is("symbol", "-") do
      local op = take().text
      local r, rk = product()
      if k == "N" and rk == "N" then e, k = "(" .. e .. " " .. op .. " " .. r .. ")", "N"
      elseif op == "+" and k == "C" and rk == "C" then e, k = "(" .. e .. " .. " .. r .. ")", "C"
      else error("a sum of operands of unknown type in " .. text) end
    end
    return e, k
  end
  local native = { ["=="] = "==", ["<"] = "<", ["<="] = "<=", [">"] = ">", [">="] = ">=" }
  local function comparison()
    local e, k = sum()
    while peek().kind == "symbol" and (native[peek().text] or peek().text:match("^[=!<#$]")) do
      local op = take().text
      local r, rk = sum()
      local texts = k == "C" and rk == "C"
      if op == "$" then e = "INSTR(" .. e .. ", " .. r .. ")"
      elseif op == "=" and texts then e = "EQ(" .. e .. ", " .. r .. ")"
      elseif (op == "!=" or op == "<>" or op == "#") and texts then e = "NE(" .. e .. ", " .. r .. ")"
      elseif op == "=" then e = "(" .. e .. " == " .. r .. ")"
      elseif op == "!=" or op == "<>" or op == "#" then e = "(" .. e .. " ~= " .. r .. ")"
      else e = "(" .. e .. " " .. native[op] .. " " .. r .. ")" end
      k = "L"
    end
    return e, k
  end
  local function negation()
    if is("word", "not") or is("symbol", "!") then take() return "(not " .. (negation()) .. ")", "L" end
    return comparison()
  end
  local function andExpr()
    local e, k = negation()
    while is("word", "and") do take() e, k = "(" .. e .. " and " .. (negation()) .. ")", "L" end
    return e, k
  end
  orExpr = function()
    local e, k = andExpr()
    while is("word", "or") do take() e, k = "(" .. e .. " or " .. (andExpr()) .. ")", "L" end
    return e, k
  end

  local e = orExpr()
  if peek().kind ~= "end" then error("unexpected '" .. peek().text .. "' in " .. text) end
  return e
end

-- --- the run ------------------------------------------------------------------------------------

local env, types = {}, {}
for k, v in pairs(library) do env[k] = v end
for line in io.lines(variables_file) do
  local name, kind, value = line:match("^([^\t]*)\t([^\t]*)\t(.*)$")
  if name then
    env[name] = kind == "N" and tonumber(value) or value
    types[name] = kind
  end
end

local chunks, sources = {}, {}
for line in io.lines(formulas_file) do
  local formula = line:match("^([^\t]+)\t")
  if formula then
    local source = "return " .. translate(formula, types)
    local chunk, err = load(source, "=formula", "t", env)
    if not chunk then error(err .. " in " .. source) end
    chunks[#chunks + 1], sources[#sources + 1] = chunk, source
  end
end

local function shown(v)
  if type(v) == "number" then return string.format("%.12g", v) end
  if type(v) == "boolean" then return v and ".T." or ".F." end
  return tostring(v)
end

if results_file then
  local out = assert(io.open(results_file, "w"))
  for i, chunk in ipairs(chunks) do out:write(i, "\t", shown(chunk()), "\n") end
  out:close()
end

local check = 0.0
local start = os.clock()
for _ = 1, rounds do
  for i = 1, #chunks do
    local v = chunks[i]()
    if type(v) == "number" then check = check + v end
  end
end
local secs = os.clock() - start
print(string.format("lua %.3f %d (check %.0f)", secs, rounds * #chunks, check))
