--[[
A small JSON reader for the test fixtures. Objects come back as
{ keys = { "k1", "k2", ... }, values = { k1 = ..., k2 = ... } } so the order of the file is kept;
arrays as Lua arrays. Enough for fixtures, not a general-purpose parser.
]]

local json = {}

local escapes = { ['"'] = '"', ["\\"] = "\\", ["/"] = "/", b = "\b", f = "\f", n = "\n", r = "\r", t = "\t" }

local function utf8(code)
	if code < 0x80 then
		return string.char(code)
	elseif code < 0x800 then
		return string.char(0xC0 + math.floor(code / 0x40), 0x80 + code % 0x40)
	elseif code < 0x10000 then
		return string.char(0xE0 + math.floor(code / 0x1000), 0x80 + math.floor(code / 0x40) % 0x40, 0x80 + code % 0x40)
	end
	return string.char(
		0xF0 + math.floor(code / 0x40000),
		0x80 + math.floor(code / 0x1000) % 0x40,
		0x80 + math.floor(code / 0x40) % 0x40,
		0x80 + code % 0x40
	)
end

local Reader = {}
Reader.__index = Reader

function Reader:fail(message)
	error("JSON at byte " .. self.at .. ": " .. message, 0)
end

function Reader:skip()
	self.at = string.find(self.text, "[^ \t\r\n]", self.at) or #self.text + 1
end

function Reader:peek()
	self:skip()
	return string.sub(self.text, self.at, self.at)
end

function Reader:expect(char)
	if self:peek() ~= char then
		self:fail("expected " .. char)
	end
	self.at = self.at + 1
end

function Reader:hex4()
	local hex = string.match(self.text, "^%x%x%x%x", self.at)
	if not hex then
		self:fail("bad \\u escape")
	end
	self.at = self.at + 4
	return tonumber(hex, 16)
end

function Reader:string()
	self:expect('"')
	local parts = {}
	while true do
		local char = string.sub(self.text, self.at, self.at)
		if char == "" then
			self:fail("unterminated string")
		elseif char == '"' then
			self.at = self.at + 1
			return table.concat(parts)
		elseif char == "\\" then
			local escape = string.sub(self.text, self.at + 1, self.at + 1)
			self.at = self.at + 2
			if escape == "u" then
				local code = self:hex4()
				if code >= 0xD800 and code < 0xDC00 and string.sub(self.text, self.at, self.at + 1) == "\\u" then
					self.at = self.at + 2
					code = 0x10000 + (code - 0xD800) * 0x400 + (self:hex4() - 0xDC00)
				end
				parts[#parts + 1] = utf8(code)
			elseif escapes[escape] then
				parts[#parts + 1] = escapes[escape]
			else
				self:fail("bad escape")
			end
		else
			parts[#parts + 1] = char
			self.at = self.at + 1
		end
	end
end

function Reader:value()
	local char = self:peek()
	if char == '"' then
		return self:string()
	elseif char == "{" then
		return self:object()
	elseif char == "[" then
		return self:array()
	end
	local literal = string.match(self.text, "^-?[%d.eE+-]+", self.at)
	if literal then
		self.at = self.at + #literal
		return tonumber(literal)
	end
	for word, value in pairs({ ["true"] = true, ["false"] = false }) do
		if string.sub(self.text, self.at, self.at + #word - 1) == word then
			self.at = self.at + #word
			return value
		end
	end
	self:fail("unexpected " .. char)
end

function Reader:array()
	self:expect("[")
	local result = {}
	if self:peek() == "]" then
		self.at = self.at + 1
		return result
	end
	repeat
		result[#result + 1] = self:value()
		local separator = self:peek()
		self.at = self.at + 1
	until separator ~= ","
	if string.sub(self.text, self.at - 1, self.at - 1) ~= "]" then
		self:fail("expected ]")
	end
	return result
end

function Reader:object()
	self:expect("{")
	local result = { keys = {}, values = {} }
	if self:peek() == "}" then
		self.at = self.at + 1
		return result
	end
	repeat
		local key = self:string()
		self:expect(":")
		if result.values[key] ~= nil then
			self:fail("duplicate key " .. key)
		end
		result.keys[#result.keys + 1] = key
		result.values[key] = self:value()
		local separator = self:peek()
		self.at = self.at + 1
	until separator ~= ","
	if string.sub(self.text, self.at - 1, self.at - 1) ~= "}" then
		self:fail("expected }")
	end
	return result
end

function json.decode(text)
	local reader = setmetatable({ text = text, at = 1 }, Reader)
	local value = reader:value()
	reader:skip()
	if reader.at <= #text then
		reader:fail("trailing text")
	end
	return value
end

return json
