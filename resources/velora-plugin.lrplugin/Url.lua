--[[
Url.lua: reading the command URLs Velora sends and writing the URL we answer with.

Pure Lua, no Lightroom call: everything here is tested outside Lightroom.

A command URL looks like lightroom://com.plugin.velora/aspectRatio?w=2&h=3. Names and values are
percent-encoded by the application; a "+" is a plus sign (not a space) and an item without "="
has no value at all (remove?heal), which is not the same as an empty value.

Parsing runs in the URL handler, on Lightroom's main thread, and any local process (or a web page,
after the browser asks) can open such a URL. So a URL longer than `maxLength` is refused before
anything looks at it, and every step below is one pass over the text: no pattern here can
backtrack, so the time grows with the length and never with its square.
]]

local Url = {}

Url.host = "com.plugin.velora"

-- The longest command URL we read, in bytes. Velora's longest ones (a preset with long names)
-- stay far below it.
Url.maxLength = 8192

-- The longest number we read, in characters: "0.1", "100.0" or "8.5" need far less.
Url.maxNumberLength = 32

-- How much of a text from a URL a log line shows.
Url.maxShown = 200

local function hexByte(hex)
	return string.char(tonumber(hex, 16))
end

-- Percent-decodes a name or value. A "%" not followed by two hex digits is kept as it is.
function Url.decode(text)
	return (string.gsub(text, "%%(%x%x)", hexByte))
end

local function encodeByte(char)
	return string.format("%%%02X", string.byte(char))
end

-- Percent-encodes every byte outside the unreserved characters of RFC 3986. The class is spelled
-- out rather than %w because %w follows the C locale, which may count accented bytes as letters.
function Url.encode(text)
	return (string.gsub(text, "[^A-Za-z0-9%-%._~]", encodeByte))
end

-- The bytes Lua's %s stands for: tab, line feed, vertical tab, form feed, carriage return, blank.
local blanks = { [9] = true, [10] = true, [11] = true, [12] = true, [13] = true, [32] = true }
local slash = { [47] = true }

-- Cuts the bytes of `set` from both ends, one pass from each side.
local function strip(text, set)
	local first, last = 1, #text
	while first <= last and set[string.byte(text, first)] do
		first = first + 1
	end
	while last >= first and set[string.byte(text, last)] do
		last = last - 1
	end
	return string.sub(text, first, last)
end

local function trim(text)
	return strip(text, blanks)
end

-- Lightroom may hand the URL over wrapped in quotes.
local function unquote(text)
	local first, last = string.sub(text, 1, 1), string.sub(text, -1)
	if #text >= 2 and first == last and (first == '"' or first == "'") then
		return string.sub(text, 2, -2)
	end
	return text
end

-- Splits "a=1&b&c=" into { {name="a", value="1"}, {name="b"}, {name="c", value=""} }, in order.
function Url.parseQuery(query)
	local items = {}
	for piece in string.gmatch(query, "[^&]+") do
		local equals = string.find(piece, "=", 1, true)
		if equals then
			items[#items + 1] = {
				name = Url.decode(string.sub(piece, 1, equals - 1)),
				value = Url.decode(string.sub(piece, equals + 1)),
			}
		else
			items[#items + 1] = { name = Url.decode(piece) }
		end
	end
	return items
end

local function splitHost(rest)
	local stop = string.find(rest, "[/?#]")
	if not stop then
		return rest, ""
	end
	return string.sub(rest, 1, stop - 1), string.sub(rest, stop)
end

local function normalizePath(path)
	return strip(Url.decode(path), slash)
end

-- "lightroom://rest" -> "rest"; nil when the text does not start with a scheme and "://".
local function afterScheme(text)
	local separator = string.find(text, "://", 1, true)
	if separator and string.find(string.sub(text, 1, separator - 1), "^%a[%w+.-]*$") then
		return string.sub(text, separator + 3)
	end
	return nil
end

--[[
Parses a command URL into { path = "aspectRatio", items = { ... } }. Returns nil and a reason for
a URL addressed to another plug-in. A URL without scheme and host (just "/path?query") is
accepted too, in case Lightroom strips them. A URL longer than maxLength is refused unread.
]]
function Url.parseCommand(raw)
	if type(raw) ~= "string" then
		return nil, "URL is a " .. type(raw)
	end
	if #raw > Url.maxLength then
		return nil, "URL of " .. #raw .. " bytes refused, the limit is " .. Url.maxLength
	end
	local text = unquote(trim(raw))
	local rest = afterScheme(text)
	if rest then
		local host
		host, rest = splitHost(rest)
		if string.lower(host) ~= Url.host then
			return nil, "URL for another host: " .. Url.quote(host)
		end
	else
		rest = text
	end
	local fragment = string.find(rest, "#", 1, true)
	if fragment then
		rest = string.sub(rest, 1, fragment - 1)
	end
	local question = string.find(rest, "?", 1, true)
	local path, query = rest, ""
	if question then
		path, query = string.sub(rest, 1, question - 1), string.sub(rest, question + 1)
	end
	return { path = normalizePath(path), items = Url.parseQuery(query) }
end

-- The first item with this name, or nil.
function Url.item(items, name)
	for _, item in ipairs(items) do
		if item.name == name then
			return item
		end
	end
	return nil
end

-- The index after the run of decimal digits that starts at `index`.
local function skipDigits(text, index)
	local byte = string.byte(text, index)
	while byte and byte >= 48 and byte <= 57 do
		index = index + 1
		byte = string.byte(text, index)
	end
	return index
end

local function skipSign(text, index)
	local char = string.sub(text, index, index)
	if char == "+" or char == "-" then
		return index + 1
	end
	return index
end

--[[
A strict decimal number of at most maxNumberLength characters: "10.0", "-0.5", "8.5", "1e2".
Lua's tonumber would also take "0x10", "nan", "inf" and surrounding blanks, none of which the
application sends. Read in one pass: sign, digits, an optional "." and digits (at least one digit
in all), an optional exponent with at least one digit, and nothing after it.
]]
function Url.number(text)
	if type(text) ~= "string" or #text > Url.maxNumberLength then
		return nil
	end
	local index = skipSign(text, 1)
	local afterWhole = skipDigits(text, index)
	local digits = afterWhole - index
	index = afterWhole
	if string.sub(text, index, index) == "." then
		local afterFraction = skipDigits(text, index + 1)
		digits = digits + afterFraction - index - 1
		index = afterFraction
	end
	if digits == 0 then
		return nil
	end
	local exponent = string.sub(text, index, index)
	if exponent == "e" or exponent == "E" then
		local start = skipSign(text, index + 1)
		index = skipDigits(text, start)
		if index == start then
			return nil
		end
	end
	if index ~= #text + 1 then
		return nil
	end
	local value = tonumber(text)
	if value == nil or value ~= value or value == math.huge or value == -math.huge then
		return nil
	end
	return value
end

--[[
A text from a URL as a log line shows it: cut at maxShown bytes, quoted with %q, and with every
control byte written as an escape, so it stays one line and cannot pass for a line of our own.
]]
function Url.quote(text)
	if text == nil then
		return "nil"
	end
	text = tostring(text)
	local cut = ""
	if #text > Url.maxShown then
		cut = "... (" .. #text .. " bytes)"
		text = string.sub(text, 1, Url.maxShown)
	end
	local quoted = string.format("%q", text)
	quoted = string.gsub(quoted, "\\\n", "\\n")
	quoted = string.gsub(quoted, "[%z\1-\31\127]", function(char)
		return string.format("\\%03d", string.byte(char))
	end)
	return quoted .. cut
end

return Url
